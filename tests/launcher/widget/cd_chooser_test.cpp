#include "launcher/screens/cd_chooser.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

using launcher::screens::CdChooser;
namespace fs = std::filesystem;

// The chooser with a scripted folder picker: each click takes the next answer.
struct Scripted {
    std::deque<fs::path> answers;
    int asked = 0;
    CdChooser::FolderPicker picker() {
        return [this](QWidget*) {
            ++asked;
            fs::path next = answers.front();
            answers.pop_front();
            return next;
        };
    }
};

bool isCd(const fs::path& folder) {
    return folder == "/the/cd";
}

TEST(CdChooser, AChosenCdFolderEndsTheDialog) {
    Scripted script{{"", "/not/it", "/the/cd"}};
    CdChooser chooser(isCd, script.picker());
    QTimer::singleShot(0, [&] {
        chooser.chooseButton()->click(); // cancelled: the dialog stays
        chooser.chooseButton()->click(); // not the CD: it says so and stays
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_TRUE(chooser.findChild<QLabel*>()->text().contains("/not/it"));
        chooser.chooseButton()->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(chooser.folder(), fs::path("/the/cd"));
    EXPECT_EQ(script.asked, 3);
}

TEST(CdChooser, QuitRejectsWithoutAFolder) {
    Scripted script;
    CdChooser chooser(isCd, script.picker());
    QTimer::singleShot(0, [&] { chooser.quitButton()->click(); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_TRUE(chooser.folder().empty());
    EXPECT_EQ(script.asked, 0);
}

} // namespace
