/*
 * Builds the browser window, fills it from the scan of a medium and turns clicks into actions on
 * the selected demo. List rows and catalogue_ share one index, so the current row alone says which
 * entry is shown, installed or run. build() lays the controls out once and records that layout,
 * from which every later fit starts. initialise() fits, scans and centres before the window is up,
 * and event() fits again once the real frame is known.
 */
#include "demobrowser/dialogs/demo_browser_dialog.h"

#include "common/cp1252.h"
#include "common/programs.h"
#include "demobrowser/core/catalogue.h"
#include "demobrowser/core/demo_cache.h"
#include "demobrowser/core/detail.h"
#include "demobrowser/dialogs/about_dialog.h"
#include "demobrowser/dialogs/demo_list.h"
#include "demobrowser/dialogs/dialog_units.h"
#include "demobrowser/dialogs/look.h"
#include "demobrowser/dialogs/scan_notice_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

#include <iostream>
#include <memory>

namespace demobrowser::dialogs {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// QRect counts its right edge as the last pixel, while the edges here lie one past it, hence left
// + width: x 10 with width 20 gives 30, where QRect::right() would say 29.
core::EdgeRect edgeRectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
QRect qRectOf(const core::EdgeRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

DemoBrowserDialog::DemoBrowserDialog(const common::medium::Medium& medium, std::string root,
                                     std::filesystem::path cacheRoot, core::Launcher launch)
    : medium_(medium), root_(std::move(root)), cacheRoot_(std::move(cacheRoot)), launch_(std::move(launch)),
      palette_(display_, [this] { update(); }) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        lastScreenSize_ = screen->size();
    build();
}

void DemoBrowserDialog::build() {
    setWindowTitle("Corvantis Demos");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(programIcon(32)));
    // The font comes first, since the dialog units, and with them every rectangle below, are
    // measured from it.
    setFont(dialogFont());
    const core::DialogUnits u = dialogUnitsOf(font());
    setFixedSize(pixelRect(u, 0, 0, 417, 261).size());

    // The group box lies behind everything else.
    placeAt(new QGroupBox(this), u, 5, 0, 405, 225);

    // Created in the template's order, which is also the tab order.
    demoList_ = new DemoList(catalogue_, this);
    demoList_->setObjectName("demoList");
    placeAt(demoList_, u, 10, 10, 245, 75);
    installButton_ = button("Install", "install", this);
    installButton_->setDefault(true);
    placeAt(installButton_, u, 55, 240, 85, 15);
    exploreButton_ = button("Explore", "explore", this);
    placeAt(exploreButton_, u, 235, 240, 85, 15);
    exitButton_ = button("Exit", "exit", this);
    placeAt(exitButton_, u, 325, 240, 85, 15);
    aboutButton_ = button("", "about", this);
    aboutButton_->setIcon(QIcon(programIcon(32)));
    aboutButton_->setIconSize(QSize(32, 32));
    placeAt(aboutButton_, u, 5, 230, 25, 25);
    pictureView_ = new QLabel(this);
    pictureView_->setObjectName("picture");
    pictureView_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pictureView_->setAlignment(Qt::AlignCenter);
    placeAt(pictureView_, u, 260, 10, 145, 210);
    detailView_ = new QPlainTextEdit(this);
    detailView_->setObjectName("detail");
    detailView_->setReadOnly(true);
    detailView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detailView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailView_->setFocusPolicy(Qt::ClickFocus);
    detailView_->setFont(detailFont());
    placeAt(detailView_, u, 10, 90, 245, 130);
    runButton_ = button("Run", "run", this);
    placeAt(runButton_, u, 145, 240, 85, 15);

    designSize_ = size();
    const auto controls = fittedControls();
    for (int i = 0; i < core::FitCount; ++i)
        designControls_[i] = controls[i]->geometry();

    connect(demoList_, &QListWidget::currentRowChanged, this, [this] { showSelectedDemo(); });
    connect(installButton_, &QPushButton::clicked, this, [this] { act(core::Action::Install); });
    connect(runButton_, &QPushButton::clicked, this, [this] { act(core::Action::Run); });
    connect(exploreButton_, &QPushButton::clicked, this, [this] { act(core::Action::Explore); });
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(aboutButton_, &QPushButton::clicked, this, [this] {
        AboutDialog about(this);
        about.exec();
    });
}

void DemoBrowserDialog::initialise() {
    ScanNoticeDialog notice;
    notice.show();
    // Let the notice paint once: nothing else is processed while the demos are read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        fitToScreen(screen->size());

    demoList_->clear();
    // Rows go in at the index the scan reports, and a demo without a name still gets a blank row;
    // otherwise row numbers would stop matching the entries. Until the scan returns, catalogue_
    // does not hold the new entries, so nothing may rely on finding them by row.
    catalogue_ = core::buildCatalogue(medium_, root_, [this](const core::DemoEntry& entry, int index) {
        demoList_->insertItem(index, common::fromCp1252(entry.name().value_or(std::string())));
    });
    if (!catalogue_.empty())
        demoList_->setCurrentRow(0);

    centreOnWorkArea();
    showSelectedDemo();
    demoList_->setFocus();
}

// The position in this array is the index used for designControls_, the fit's input and its
// result, so all of them depend on this order.
std::array<QWidget*, core::FitCount> DemoBrowserDialog::fittedControls() const {
    return {detailView_, demoList_, exitButton_, installButton_, exploreButton_, runButton_};
}

QMargins DemoBrowserDialog::frameMarginsNow() const {
    const QRect frame = frameGeometry(), client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Always from the template's layout, so that fitting again once the frame is known gives
// what a single fit with that frame gives.
void DemoBrowserDialog::fitToScreen(QSize screen) {
    const QMargins frame = frameMarginsNow();
    // Stored even if no fit results, so that refitWithFrame() does not try again for the same
    // frame.
    fittedFrame_ = frame;
    core::FitInput in;
    in.screenWidth = screen.width();
    in.screenHeight = screen.height();
    in.storedWidth = lastScreenSize_.width();
    in.storedHeight = lastScreenSize_.height();
    // The window is given in client coordinates, frame included: a 600 by 400 design with margins
    // 4, 24, 4, 4 becomes -4, -24, 604, 404, which is 608 by 428.
    in.window = {-frame.left(), -frame.top(), designSize_.width() + frame.right(),
                 designSize_.height() + frame.bottom()};
    const auto controls = fittedControls();
    for (int i = 0; i < core::FitCount; ++i)
        in.controls[i] = edgeRectOf(designControls_[i]);

    // Without a result the geometry stays as it is. The fitted size includes the frame, which
    // setFixedSize() does not count, so it is taken off: 608 becomes 600 with 4 on each side.
    if (std::optional<core::FitResult> fit = core::fitDialogToScreen(in)) {
        setFixedSize(fit->width - frame.left() - frame.right(), fit->height - frame.top() - frame.bottom());
        for (int i = 0; i < core::FitCount; ++i)
            controls[i]->setGeometry(qRectOf(fit->controls[i]));
    }
    lastScreenSize_ = screen;
}

// The window manager's frame is known only once the window is up: fit again with it,
// so that the whole window, frame included, stays on a small screen.
void DemoBrowserDialog::refitWithFrame() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Moving the window in centreOnWorkArea() raises another Move event and leads back here; the
    // equal margins end that loop.
    if (!screen || frameMarginsNow() == fittedFrame_)
        return;
    const QSize before = size();
    fitToScreen(screen->size());
    // Only a changed size recentres, so that a window the user has moved is not pulled back.
    if (size() != before)
        centreOnWorkArea();
}

void DemoBrowserDialog::centreOnWorkArea() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // move() places the corner of the frame, so the frame's size is halved, not the client's.
        // On a 1920 by 1040 area at the origin the centre is 959, 519, and a 608 by 428 frame goes
        // to 655, 305.
        move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

void DemoBrowserDialog::showSelectedDemo() {
    const int row = demoList_->currentRow();
    // No row is current in an empty list, and rows can exist before their entries while the scan
    // runs; the panes then keep what they show.
    if (row < 0 || std::size_t(row) >= catalogue_.size())
        return;
    const core::DemoEntry& entry = catalogue_[std::size_t(row)];

    std::string text;
    if (auto name = entry.detail())
        text = core::readDetailFile(medium_, *name, entry.folder);
    QString shown = common::fromCp1252(text);
    shown.replace("\r\n", "\n");
    detailView_->setPlainText(shown);

    installButton_->setEnabled(entry.installCommand().has_value());
    runButton_->setEnabled(entry.runCommand().has_value());

    // Cleared first, so that a demo without a picture does not show the previous one. The palette
    // is passed by address and belongs to the entry in catalogue_.
    pictureView_->clear();
    if (entry.hasPicture()) {
        pictureView_->setPixmap(QPixmap::fromImage(entry.picture.image));
        palette_.set(&entry.picture.palette);
        pictureView_->repaint();
    }
}

std::filesystem::path DemoBrowserDialog::folderOnDisk(const core::DemoEntry& entry) {
    // Shown only when the copy out of an image takes a while.
    std::unique_ptr<QProgressDialog> shown;
    const core::CopyProgress progress = [&](std::uint64_t done, std::uint64_t total) {
        if (!shown) {
            shown = std::make_unique<QProgressDialog>("Copying the demo from the disc image...", QString(), 0,
                                                      1000, this);
            shown->setWindowTitle(windowTitle());
            shown->setWindowModality(Qt::WindowModal);
        }
        // Scaled to thousandths because byte counts can exceed int: 3,000,000,000 of 4,000,000,000
        // gives 750. A total of zero counts as finished instead of dividing by zero. For a modal
        // dialog setValue() also processes events, which keeps it painted during the copy.
        shown->setValue(total == 0 ? 1000 : int(done * 1000 / total));
    };
    return core::demoFolderOnDisk(medium_, entry.folder, cacheRoot_, progress);
}

void DemoBrowserDialog::act(core::Action action) {
    // The row goes in as it is, -1 included when nothing is selected, and the folder as a
    // callback, so that performAction() decides when a copy is made.
    const core::ActionOutcome outcome = core::performAction(
        catalogue_, demoList_->currentRow(), action,
        [this](const core::DemoEntry& entry) { return folderOnDisk(entry); }, launch_);
    // The dialog stays as it is; the terminal it was started from learns why.
    if (!outcome.failure.empty())
        common::reportFailure(common::programs::demoBrowser().name, outcome.failure, std::cerr);
}

bool DemoBrowserDialog::event(QEvent* event) {
    // Coming to the front: take the picture's colours back, as a foreground palette.
    if (event->type() == QEvent::WindowActivate)
        palette_.realize();
    // The base class handles the event first, and the margins are read afterwards. Moves made
    // while hidden, such as the centring in initialise(), cause no refit.
    const bool handled = QDialog::event(event);
    if ((event->type() == QEvent::Move || event->type() == QEvent::Show) && isVisible())
        refitWithFrame();
    return handled;
}

} // namespace demobrowser::dialogs
