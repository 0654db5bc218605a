#include "launcher/screens/error_report.h"
#include "launcher/screens/image_button.h"
#include "tests/launcher/widget/reports.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace launcher::screens;

namespace {

QPixmap filled(Qt::GlobalColor colour) {
    QPixmap face(20, 20);
    face.fill(colour);
    return face;
}

// The error of a slot connected through the helper is reported and stays in the slot: the
// signal's other slots run and its emitter goes on.
TEST(ConnectGuarded, AThrowingSlotIsReportedAndTheEmitterGoesOn) {
    testsupport::reports().clear();
    QObject sender, receiver;
    int later = 0;
    connectGuarded(&sender, &QObject::objectNameChanged, &receiver, [](const QString& name) {
        throw std::runtime_error("Cannot open file " + name.toStdString());
    });
    connectGuarded(&sender, &QObject::objectNameChanged, &receiver, [&] { ++later; });
    EXPECT_NO_THROW(sender.setObjectName("levels.csv"));
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file levels.csv."});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(sender.objectName(), "levels.csv");
}

// A button whose action fails is released like any other: it shows its normal face again.
TEST(ConnectGuarded, AButtonWhoseActionThrowsShowsItsNormalFaceAgain) {
    testsupport::reports().clear();
    QWidget screen;
    auto* button = new ImageButton(&screen, {0, 0, 20, 20}, "hint");
    const QPixmap normal = filled(Qt::green), pressed = filled(Qt::red);
    button->setFaces(normal, pressed);
    button->showNormalFace();
    connectGuarded(button, &ImageButton::clicked, &screen, [] { throw std::runtime_error("No Quake"); });
    screen.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(testsupport::reports(), QStringList{"No Quake."});
    EXPECT_EQ(button->picture().toImage(), normal.toImage());
}

// A slot dropped with its context: the helper keeps Qt's rule.
TEST(ConnectGuarded, NoSlotRunsOnceItsContextIsGone) {
    QObject sender;
    int runs = 0;
    {
        QObject receiver;
        connectGuarded(&sender, &QObject::objectNameChanged, &receiver, [&] { ++runs; });
        sender.setObjectName("a");
    }
    sender.setObjectName("b");
    EXPECT_EQ(runs, 1);
}

} // namespace
