/*
 * Carries out the list, install, uninstall and play commands on the terminal, with no screen
 * behind them. Each command runs inside guarded, which turns an exception into one line on `err`
 * and a failed status, and begins with load, which fills a LoadedCatalogue. Typed names pass
 * through resolveTitles and matchTitle to become the catalogue's own Windows-1252 bytes. Those
 * bytes are the key for the settings store and the installer, and become UTF-8 through
 * titleForTerminal only when printed. Commands that need Quake then call findQuake, with a
 * TerminalFeedback whose line has to be cleared before other output.
 */
#include "launcher/core/level_commands.h"

#include "common/cp1252.h"
#include "launcher/core/engine_watch.h"
#include "launcher/core/feedback.h"
#include "launcher/core/installer.h"
#include "launcher/core/locator.h"
#include "launcher/core/quake_data.h"
#include "launcher/core/quake_setup.h"
#include "launcher/core/settings.h"
#include "launcher/core/text.h"
#include "launcher/core/user_places.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <exception>

namespace fs = std::filesystem;

namespace launcher::core {
namespace {

// The catalogue's lists without a screen: the titles on each side, nothing shown.
class HeadlessView : public CatalogueView {
  public:
    // Filled through the two overrides below while the catalogue loads; changeLevels takes its
    // work list from one of them when every level is asked for.
    std::vector<std::string> available, installed;
    void clearList(ListSide side) override { (side == ListSide::Available ? available : installed).clear(); }
    void addToList(ListSide side, const std::string& title) override {
        (side == ListSide::Available ? available : installed).push_back(title);
    }
    std::optional<std::string> selectFirst(ListSide) override { return std::nullopt; }
    void setDirectoryText(const std::string&) override {}
    void setAuthorLines(const std::vector<std::string>&) override {}
    void setDescriptionLines(const std::vector<std::string>&) override {}
    void repaint() override {}
};

// Status and progress as one line that rewrites itself on a terminal, nothing elsewhere.
class TerminalFeedback : public Feedback {
  public:
    TerminalFeedback(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    // Clears the line also when an exception unwinds through a command, so the message guarded
    // prints afterwards starts on an empty line.
    ~TerminalFeedback() override { finish(); }
    void setStatus(const std::string& text) override {
        status_ = text;
        draw();
    }
    // The position is kept even when drawing is disabled, because callers read it back through the
    // Feedback interface.
    int progress() const override { return progress_; }
    void setProgress(int position) override { progress_ = position; }
    void repaint() override { draw(); }
    void playCue(const std::string&) override {}
    const std::string& status() const { return status_; }
    // May be called repeatedly: without a line drawn since the last call it writes nothing. The
    // status text stays, so it can still be quoted after the line is gone.
    void finish() {
        if (enabled_ && drawn_)
            err_ << "\r\033[K" << std::flush;
        drawn_ = false;
    }

  private:
    void draw() {
        if (!enabled_ || status_.empty())
            return;
        // One mark for each full ten of the position: 37 gives three '#' and seven '.'. The
        // position has to lie in 0 to 100, as the casts to size_t would turn a negative count into
        // a huge one.
        err_ << "\r\033[K" << titleForTerminal(status_) << " [" << std::string(size_t(progress_ / 10), '#')
             << std::string(size_t(10 - progress_ / 10), '.') << "]" << std::flush;
        drawn_ = true;
    }
    std::ostream& err_;
    bool enabled_;
    std::string status_;
    int progress_ = 0;
    bool drawn_ = false;
};

// The UTF-8 text as Windows-1252 bytes; nothing when a character has no such byte (or
// the text is not UTF-8), in which case only the bytes as typed can match.
std::optional<std::string> toCatalogueBytes(std::string_view typed) {
    const QString text = QString::fromUtf8(typed.data(), qsizetype(typed.size()));
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    std::string bytes;
    // Goes by whole code points, so a character outside the basic plane is looked up once and not
    // as two surrogates.
    for (char32_t c : text.toUcs4()) {
        auto byte = common::cp1252Byte(c);
        if (!byte)
            return std::nullopt;
        bytes.push_back(char(*byte));
    }
    return bytes;
}

// Levenshtein distance in bytes, with one row in place of the full table. After round i, row[j] is
// the distance between the first i bytes of `a` and the first j of `b`. For "ab" and "b" the row
// goes from 0 1 to 1 1 to 2 1, so the distance is 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has already overwritten by
        // the time it needs it for a match or a substitution.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// What load fills for one command. `titles` holds both sides together in one order for matching,
// whereas the view keeps available and installed levels apart.
struct LoadedCatalogue {
    Catalogue catalogue;
    HeadlessView view;
    std::vector<std::string> titles; // in catalogue order
};

// Throws what the catalogue throws; a CD without levels.csv is a failure.
void load(LoadedCatalogue& loaded, const LevelCommandSetup& setup) {
    loaded.catalogue.setCdDir(currentCdDir());
    loaded.catalogue.loadLevels("levels", setup.settingsFile, loaded.view);
    if (!loaded.catalogue.loaded())
        throw std::runtime_error("no level catalogue (levels.csv) in " + fs::current_path().string());
    // Leaves the table's cursor at the end; whoever walks the table next has to call first()
    // again, as listLevels does.
    CsvTable& table = loaded.catalogue.table();
    for (table.first(); !table.eof(); table.next())
        loaded.titles.push_back(table.fieldByName("Title"));
}

// Makes "/games/quake" into "/games/quake/". An empty folder stays empty, since a lone "/" would
// name the root.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Used both for findQuake's own search and for the installer's setup, so the two look in the same
// places.
QuakeSearch quakeSearch(const LevelCommandSetup& setup) {
    return QuakeSearch{setup.settingsFile, setup.quakeRoots, "", UserPlaces::fromEnvironment()};
}

// The Quake folder: the one given (id1 with pak0.pak, or quake.exe beside id1), else the
// locator's search, as the screens search.
std::string findQuake(LevelCommandSetup& setup, Feedback& ui) {
    // A folder given by the user is binding: if it does not qualify the command fails, and no
    // search is tried in its place.
    if (!setup.quakeDir.empty()) {
        std::error_code ec;
        std::string given = withSlash(fs::absolute(setup.quakeDir, ec).string());
        if (!inspectQuakeFolder(given).qualifies())
            throw std::runtime_error("no Quake in " + given +
                                     " (id1 with pak0.pak, or quake.exe beside id1)");
        return given;
    }
    std::string found = searchForQuake({}, quakeSearch(setup), ui);
    if (found.empty())
        throw std::runtime_error("Quake not found; give its folder with --quake DIR");
    return found;
}

// The titles the user named, each matched; unknown ones are reported, with near ones.
bool resolveTitles(const LoadedCatalogue& loaded, const std::vector<std::string>& typed,
                   std::vector<std::string>& titles, std::ostream& err) {
    // The loop goes on after an unknown name so that one run reports all of them. `titles` then
    // holds only the names that matched, and both callers give up on false without using it.
    bool allKnown = true;
    for (const std::string& name : typed) {
        TitleMatch match = matchTitle(loaded.titles, name);
        if (match.title) {
            titles.push_back(*match.title);
            continue;
        }
        allKnown = false;
        // The name is printed as typed, being terminal text already; the suggestions are catalogue
        // bytes and need converting.
        err << "grimvale: no level titled '" << name << "'";
        if (!match.near.empty()) {
            err << "; did you mean";
            for (size_t i = 0; i < match.near.size(); ++i)
                err << (i ? ", '" : " '") << titleForTerminal(match.near[i]) << "'";
            err << "?";
        }
        err << "\n";
    }
    return allKnown;
}

// Runs `work` and passes on its status. The locals of `work` are destroyed before the handler
// prints, which is what clears a progress line first.
template <typename Work> int guarded(LevelCommandSetup& setup, Work work) {
    try {
        return work();
    } catch (const std::exception& e) {
        setup.err << "grimvale: " << titleForTerminal(e.what()) << "\n";
        return kCommandFailed;
    }
}

// Installs or uninstalls each title in turn, through the installer the screens use.
int changeLevels(LevelCommandSetup& setup, const std::vector<std::string>& typed, bool all, bool installing) {
    // Problems found before the loop, such as an unknown title or no Quake, end the command with
    // no level changed. From the loop on, a failure costs only its own title.
    return guarded(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        std::vector<std::string> titles;
        // With `all` the typed names are not looked at. The list is copied because the installer
        // is handed the same view, and a change to its lists must not disturb the loop below.
        if (all)
            titles = installing ? loaded.view.available : loaded.view.installed;
        else if (!resolveTitles(loaded, typed, titles, setup.err))
            return kCommandFailed;
        TerminalFeedback ui(setup.err, setup.progressOnTerminal);
        std::string quakeDir = findQuake(setup, ui);
        InstallSetup install{loaded.catalogue, loaded.view, ui, quakeDir, quakeSearch(setup)};
        int status = kCommandDone;
        for (const std::string& title : titles) {
            try {
                // The installer can fail in two ways: by returning false, with the reason left as
                // the last status text, or by throwing, which the handler below reports.
                if (installing && !core::install(install, title)) {
                    ui.finish();
                    setup.err << "grimvale: " << titleForTerminal(title) << " not installed: "
                              << (ui.status().empty() ? "failed" : titleForTerminal(ui.status())) << "\n";
                    // Once set, the failed status stays, even if later titles succeed.
                    status = kCommandFailed;
                    continue;
                }
                if (!installing)
                    core::uninstall(install, title);
                ui.finish();
                setup.out << (installing ? "installed\t" : "uninstalled\t") << titleForTerminal(title)
                          << "\n";
            } catch (const std::exception& e) {
                ui.finish();
                setup.err << "grimvale: " << titleForTerminal(e.what()) << "\n";
                status = kCommandFailed;
            }
        }
        return status;
    });
}

} // namespace

std::string titleForTerminal(std::string_view cp1252Bytes) {
    return common::fromCp1252(cp1252Bytes).toStdString();
}

// Tries the bytes as typed and then their Windows-1252 form: "é" arrives as C3 A9 and is also
// tried as E9. Plain ASCII is the same in both, so it gives one form. The exact pass covers all
// titles before case is ignored, so titles that differ only in case can each be reached. Among
// equal titles the first in catalogue order wins.
TitleMatch matchTitle(const std::vector<std::string>& titles, std::string_view typed) {
    std::vector<std::string> forms{std::string(typed)};
    if (auto bytes = toCatalogueBytes(typed); bytes && *bytes != typed)
        forms.push_back(*bytes);
    for (const std::string& form : forms)
        for (const std::string& title : titles)
            if (title == form)
                return {title, {}};
    for (const std::string& form : forms)
        for (const std::string& title : titles)
            if (equalNoCase(title, form))
                return {title, {}};
    TitleMatch none;
    // The last form is the converted one if there is one, so an accented letter counts as one byte
    // in the distance, as it does in the titles.
    const std::string wanted = lowerBytes(forms.back());
    for (const std::string& title : titles) {
        const std::string lower = lowerBytes(title);
        // An empty name is contained in everything, and without this test would suggest the whole
        // catalogue.
        const bool contains = !wanted.empty() && lower.find(wanted) != std::string::npos;
        // Allows a quarter of the typed length in edits, but at least two: 5 bytes allow 2, 16
        // bytes allow 4. Containment catches short parts of long titles, which the distance alone
        // would reject.
        if (contains || editDistance(lower, wanted) <= std::max<size_t>(2, wanted.size() / 4))
            none.near.push_back(title);
    }
    return none;
}

// Needs no Quake folder: a level counts as installed when its section in the settings store has a
// LevelFileName. That recorded name is printed as the map; an available level shows the
// catalogue's LevelName.
int listLevels(LevelCommandSetup& setup) {
    return guarded(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        SettingsStore store = SettingsStore::open(setup.settingsFile);
        CsvTable& table = loaded.catalogue.table();
        for (table.first(); !table.eof(); table.next()) {
            const std::string title = table.fieldByName("Title");
            const std::string recorded = store.readString(title, "LevelFileName");
            setup.out << titleForTerminal(title) << "\t" << (recorded.empty() ? "available" : "installed")
                      << "\t"
                      << titleForTerminal(recorded.empty() ? table.fieldByName("LevelName") : recorded)
                      << "\n";
        }
        store.release();
        return kCommandDone;
    });
}

int installLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all) {
    return changeLevels(setup, titles, all, true);
}

int uninstallLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all) {
    return changeLevels(setup, titles, all, false);
}

// Checks from the cheapest on: the title, its record in the store, the Quake folder, the engine.
// Nothing is started until all four hold.
int playLevel(LevelCommandSetup& setup, const std::string& typed) {
    return guarded(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        std::vector<std::string> titles;
        if (!resolveTitles(loaded, {typed}, titles, setup.err))
            return kCommandFailed;
        SettingsStore store = SettingsStore::open(setup.settingsFile);
        const std::string map = store.readString(titles.front(), "LevelFileName");
        // Released before the Quake search and resolveQuakeSetup, which are given the same
        // settings file.
        store.release();
        if (map.empty()) {
            setup.err << "grimvale: " << titleForTerminal(titles.front())
                      << " is not installed (grimvale --install TITLE)\n";
            return kCommandFailed;
        }
        TerminalFeedback ui(setup.err, setup.progressOnTerminal);
        const std::string quakeDir = findQuake(setup, ui);
        ui.finish();
        // The engine chosen for this Quake (--engine, else one found) and where it reads
        // the game folder, as the run screen starts it.
        const std::optional<QuakeSetup> quake =
            resolveQuakeSetup(quakeDir, setup.settingsFile, UserPlaces::fromEnvironment());
        // The shareware edition is refused even when an engine was found. The hint about naming an
        // engine is added only when nothing could be resolved at all.
        if (!quake || quake->edition == QuakeEdition::shareware) {
            setup.err << "grimvale: cannot start Quake in " << quakeDir << ": " << engineStatus(quake)
                      << (quake ? "" : " (install one, or name it with --engine PATH)") << "\n";
            return kCommandFailed;
        }
        const common::LaunchRequest request = prepareStart(*quake, map);
        common::WatchedStart started = setup.start(request);
        if (!started.program) {
            setup.err << "grimvale: cannot start " << request.program.string() << ": " << started.error
                      << "\n";
            return kCommandFailed;
        }
        // The watch takes over the started program, so `started` must not be used for it after
        // this.
        const EngineVerdict verdict = EngineWatch(std::move(started.program)).wait();
        if (verdict.failed) {
            setup.err << "grimvale: " << quake->engine.name << " ended at once: " << verdict.errorLine
                      << "\n";
            return kCommandFailed;
        }
        return kCommandDone;
    });
}

} // namespace launcher::core
