#include "launcher/screens/cd_chooser.h"

#include "tests/support/memory_medium.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

using launcher::screens::CdChooser;
namespace fs = std::filesystem;

// The chooser with a scripted picker: each click takes the next answer, and the kind of
// place it was asked for is kept.
struct Scripted {
    std::deque<fs::path> answers;
    std::vector<CdChooser::Pick> asked;
    CdChooser::Picker picker() {
        return [this](QWidget*, CdChooser::Pick kind) {
            asked.push_back(kind);
            fs::path next = answers.front();
            answers.pop_front();
            return next;
        };
    }
};

// The CD is a folder, "/the/cd", or an image, "/the/cd.iso"; anything else is not.
std::shared_ptr<const common::medium::Medium> openCd(const fs::path& place) {
    if (place != "/the/cd" && place != "/the/cd.iso")
        return nullptr;
    return std::make_shared<testsupport::MemoryMedium>(std::map<std::string, std::string>{{"levels.csv", ""}},
                                                       place);
}

TEST(CdChooser, AChosenCdFolderOrImageEndsTheDialog) {
    using Pick = CdChooser::Pick;
    struct Case {
        const char* chosen;
        Pick kind;
    };
    for (const Case& c : {Case{"/the/cd", Pick::folder}, Case{"/the/cd.iso", Pick::image}}) {
        SCOPED_TRACE(c.chosen);
        Scripted script{{"", "/not/it", c.chosen}, {}};
        CdChooser chooser(openCd, script.picker());
        QPushButton* button = c.kind == Pick::folder ? chooser.chooseButton() : chooser.chooseImageButton();
        QTimer::singleShot(0, [&] {
            button->click(); // cancelled: the dialog stays
            button->click(); // not the CD: it says so and stays
            EXPECT_TRUE(chooser.isVisible());
            EXPECT_TRUE(chooser.findChild<QLabel*>()->text().contains("/not/it"));
            button->click();
        });
        EXPECT_EQ(chooser.exec(), QDialog::Accepted);
        ASSERT_TRUE(chooser.medium());
        EXPECT_EQ(chooser.medium()->origin(), fs::path(c.chosen));
        EXPECT_EQ(script.asked, std::vector<Pick>(3, c.kind));
    }
}

TEST(CdChooser, QuitRejectsWithoutACd) {
    Scripted script;
    CdChooser chooser(openCd, script.picker());
    QTimer::singleShot(0, [&] { chooser.quitButton()->click(); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_FALSE(chooser.medium());
    EXPECT_TRUE(script.asked.empty());
}

} // namespace
