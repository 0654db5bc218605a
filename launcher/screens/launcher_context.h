#pragma once

#include "common/medium/medium.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/places.h"
#include "launcher/screens/cues.h"
#include "launcher/screens/picture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class QWidget;

namespace launcher::screens {

class PictureSource;

// What the screens share. The start-up owns it and hands it to every screen; a test
// builds one to build a screen alone.
class LauncherContext {
  public:
    LauncherContext(core::Places places, std::shared_ptr<const common::medium::Medium> medium)
        : places(std::move(places)), medium(std::move(medium)), cues(*this->medium), levels(this->medium) {}

    // Where the settings are and Quake, its engines and the CD are looked for in this run.
    core::Places places;

    // The CD, opened once at the start: every read of it goes through this medium.
    const std::shared_ptr<const common::medium::Medium> medium;

    // The sound cues every screen plays.
    Cues cues;
    void playCue(std::string_view name) { cues.play(name); }

    // The Quake folder found in this run; empty until one is.
    std::string quakeDir;
    // The version the main screen recorded when it was made.
    std::string versionText;
    // The level catalogue: the install screen loads it, the run screen lists what is installed.
    core::catalogue::Catalogue levels;

    // The screen the others show over; null until the main screen exists.
    QWidget* mainScreen() const { return mainScreen_; }
    void setMainScreen(QWidget* screen) { mainScreen_ = screen; }

    // Shows the viewer on a document of the CD until it closes; does nothing until the
    // start-up connects a viewer.
    using DocumentOpener = std::function<void(const std::string& dataName)>;
    void setDocumentOpener(DocumentOpener opener) { openDocument_ = std::move(opener); }
    void openDocument(const std::string& dataName) const;

    // Pictures come from this source while one is set, else straight from the CD.
    void setPictureSource(PictureSource* source) { pictures_ = source; }
    // Throws "Cannot open file <name>" with the name as the screen wrote it.
    Picture loadPicture(std::string_view dataName) const;

  private:
    QWidget* mainScreen_ = nullptr;
    DocumentOpener openDocument_;
    PictureSource* pictures_ = nullptr;
};

} // namespace launcher::screens
