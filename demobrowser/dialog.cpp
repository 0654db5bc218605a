/*
 * Runs the main window. The constructor builds and connects the controls; initialise() then reads
 * the demos into the catalogue and the list, and settles size and position. From there a change of
 * row refreshes the detail text, the buttons and the picture from the catalogue entry, and the
 * action buttons pass the current row on to the launcher. A list row doubles as a catalogue index,
 * so both must keep the same order.
 */
#include "demobrowser/dialog.h"

#include "common/cdpath.h"
#include "common/cp1252.h"
#include "demobrowser/about.h"
#include "demobrowser/core/catalogue.h"
#include "demobrowser/core/detail.h"
#include "demobrowser/dialog_units.h"
#include "demobrowser/look.h"
#include "demobrowser/row_list.h"
#include "demobrowser/scan_notice.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vantrel::ui {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

core::WinRect winRect(const QRect& r) {
    // QRect::right() is left + width - 1, while these edges lie just outside: left 10 and width 20
    // must give 30, not 29. Hence the sums.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
QRect qRect(const core::WinRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

DemoBrowserDialog::DemoBrowserDialog(std::filesystem::path root, core::Launcher launch)
    : root_(std::move(root)), launch_(std::move(launch)), palette_(display_, [this] { update(); }) {
    // The size is remembered so that fitToScreen can tell whether the screen has changed since the
    // controls were laid out.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        storedScreen_ = screen->size();
    build();
}

void DemoBrowserDialog::build() {
    setWindowTitle("Corvantis Demos");
    // Naming the hints one by one leaves the window without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(programIcon(32)));
    // The font has to be set before the units are measured, since every position and size below is
    // scaled by them.
    setFont(dialogFont());
    const core::DialogUnits u = unitsOf(font());
    setFixedSize(dluRect(u, 0, 0, 417, 261).size());

    // The group box lies behind everything else.
    placeAt(new QGroupBox(this), u, 5, 0, 405, 225);

    // Created in the template's order, which is also the tab order.
    list_ = new RowList(catalogue_, this);
    list_->setObjectName("demoList");
    placeAt(list_, u, 10, 10, 245, 75);
    install_ = button("Install", "install", this);
    // Enter presses Install unless another button has the focus.
    install_->setDefault(true);
    placeAt(install_, u, 55, 240, 85, 15);
    explore_ = button("Explore", "explore", this);
    placeAt(explore_, u, 235, 240, 85, 15);
    exit_ = button("Exit", "exit", this);
    placeAt(exit_, u, 325, 240, 85, 15);
    about_ = button("", "about", this);
    about_->setIcon(QIcon(programIcon(32)));
    about_->setIconSize(QSize(32, 32));
    placeAt(about_, u, 5, 230, 25, 25);
    picture_ = new QLabel(this);
    picture_->setObjectName("picture");
    picture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture_->setAlignment(Qt::AlignCenter);
    placeAt(picture_, u, 260, 10, 145, 210);
    detail_ = new QPlainTextEdit(this);
    detail_->setObjectName("detail");
    detail_->setReadOnly(true);
    detail_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detail_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Focus by click alone keeps the text out of the tab order.
    detail_->setFocusPolicy(Qt::ClickFocus);
    detail_->setFont(detailFont());
    placeAt(detail_, u, 10, 90, 245, 130);
    run_ = button("Run", "run", this);
    placeAt(run_, u, 145, 240, 85, 15);

    // The row sent with the signal is ignored; showSelectedDemo asks the list itself, so it can
    // also be called directly.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { showSelectedDemo(); });
    connect(install_, &QPushButton::clicked, this, [this] { act(core::Action::Install); });
    connect(run_, &QPushButton::clicked, this, [this] { act(core::Action::Run); });
    connect(explore_, &QPushButton::clicked, this, [this] { act(core::Action::Explore); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(about_, &QPushButton::clicked, this, [this] {
        // exec() blocks until the box is closed, so it can live on the stack.
        AboutDialog about(this);
        about.exec();
    });
}

void DemoBrowserDialog::initialise() {
    // A local object: the notice stays up while the demos are read and goes when this method
    // returns.
    ScanNoticeDialog notice;
    notice.show();
    // Let the notice paint once: nothing else is processed while the demos are read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Fitting comes before the centring below, which needs the final width and height.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        fitToScreen(screen->size());

    list_->clear();
    // Each name goes in at the index the catalogue reports, which keeps rows and entries in step.
    // catalogue_ itself is assigned after the whole read is done.
    catalogue_ = core::buildCatalogue(root_, [this](const core::DemoEntry& entry, int index) {
        list_->insertItem(index, common::fromCp1252(entry.name().value_or(std::string())));
    });
    // Selecting waits for the assignment above, because the slot it sets off reads catalogue_.
    if (!catalogue_.empty())
        list_->setCurrentRow(0);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out space the desktop reserves, such as a taskbar.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    showSelectedDemo();
    list_->setFocus();
}

void DemoBrowserDialog::fitToScreen(QSize screen) {
    // Window rectangle in client coordinates; no frame is known before the first show.
    const QRect frame = frameGeometry(), client = geometry();
    core::FitInput in;
    in.screenWidth = screen.width();
    in.screenHeight = screen.height();
    in.storedWidth = storedScreen_.width();
    in.storedHeight = storedScreen_.height();
    // With the frame at 100 and the client area at 104, left becomes -4: the frame's thickness,
    // negated.
    in.window = {frame.left() - client.left(), frame.top() - client.top(),
                 frame.left() + frame.width() - client.left(), frame.top() + frame.height() - client.top()};
    // The order must match FitControl, since fitDialogToScreen returns the rectangles by the same
    // index.
    QWidget* controls[core::FitCount] = {detail_, list_, exit_, install_, explore_, run_};
    for (int i = 0; i < core::FitCount; ++i)
        in.controls[i] = winRect(controls[i]->geometry());

    if (std::optional<core::FitResult> fit = core::fitDialogToScreen(in)) {
        // The fit gives the size with the frame, but setFixedSize takes it without: a window of
        // 408 around a client area of 400 means 8 to subtract.
        const int frameWidth = in.window.width() - client.width();
        const int frameHeight = in.window.height() - client.height();
        setFixedSize(fit->width - frameWidth, fit->height - frameHeight);
        for (int i = 0; i < core::FitCount; ++i)
            controls[i]->setGeometry(qRect(fit->controls[i]));
    }
    // The next call measures a change of screen against this size, not the one from construction.
    storedScreen_ = screen;
}

void DemoBrowserDialog::showSelectedDemo() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is selected, and the list can be ahead of catalogue_ while the
    // demos are being read. Both cases leave the panes as they are.
    if (row < 0 || std::size_t(row) >= catalogue_.size())
        return;
    const core::DemoEntry& entry = catalogue_[std::size_t(row)];

    // Stays empty when the entry names no detail file, which clears the previous demo's text.
    std::string text;
    if (auto name = entry.detail())
        text = core::readDetailFile(common::resolveCdPath(*name, entry.folder));
    QString shown = common::fromCp1252(text);
    shown.replace("\r\n", "\n");
    detail_->setPlainText(shown);

    install_->setEnabled(entry.installCommand().has_value());
    run_->setEnabled(entry.runCommand().has_value());

    // Cleared first, so a demo without a picture does not show the previous one's. The palette is
    // not switched in that case.
    picture_->clear();
    if (entry.hasPicture()) {
        picture_->setPixmap(QPixmap::fromImage(entry.picture.image));
        // palette_ keeps this address after the method returns, so the entry must stay in place
        // while its palette is current.
        palette_.set(&entry.picture.palette);
        picture_->repaint();
    }
}

void DemoBrowserDialog::act(core::Action action) {
    core::performAction(catalogue_, list_->currentRow(), action, launch_);
}

bool DemoBrowserDialog::event(QEvent* event) {
    // Coming to the front: take the picture's colours back, as a foreground palette.
    if (event->type() == QEvent::WindowActivate)
        palette_.realize();
    // The base class still gets the event, so normal activation handling goes on.
    return QDialog::event(event);
}

} // namespace vantrel::ui
