#pragma once
// The game without a display: a virtual clock (each 60 ms frame costs no waiting, so
// runs are fast and repeat exactly), a GL context on Mesa's surfaceless platform, a
// silent audio output pulled in virtual time, and a script of timed touches, focus
// changes and frame captures (Script.h).
//
// The run ends at the script's quit, after `frames` presented frames, when `stopWhen`
// holds after a frame, one second after the script's last command, or when the game
// quits, whichever comes first. An await that is not met in time ends it as a failure,
// and so do `frames` or the longest run ending it before the script's last line ran.
// The script's rules (`on <View> ...`) fire on the views the game enters until then.
//
// With contactSheet the script's captures (not the frames of captureEvery) are written
// once more at the end, reduced, side by side in one PNG (ContactSheet.h), after the
// audio recording.
//
// With recordAudio the output's mix of every queue is kept and written at the end as
// a 16-bit mono WAV at 22,050 Hz covering the whole run: silence until the first queue
// started, then every sample the output pulled.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CLibraryAllocator.h"
#include "platform/FrameGrabber.h"
#include "shell/Application.h"
#include "shell/ContactSheet.h"
#include "shell/Script.h"

namespace shell {

struct HeadlessOptions {
    std::vector<ScriptCommand> script;
    std::string scriptName;         // the script's file, named in the messages of its failed awaits
    int frames = 0;                 // stop after this many presented frames; 0: no limit
    std::string captureDir;         // where captures go (and, with captureEvery, a frame every so often)
    int captureEvery = 0;           // with captureDir: write every n-th presented frame
    std::string recordAudio;        // where to write what the audio output played, as a WAV file
    std::string contactSheet;       // where to write the script's captures side by side, as PNG
    std::function<bool()> stopWhen; // asked after each presented frame: true ends the run
    // Told after each presented frame, before stopWhen is asked, and of each view the
    // game enters: a pilot that plays by touch (Autoplay.h) answers there.
    std::function<void()> framePresented;
    std::function<void(int view)> viewEntered;
    double longestRun = 0; // seconds of game time a run may last at most; 0: an hour
    // false: the run goes on after the script's last command (a pilot takes over there).
    bool scriptEndsRun = true;
};

class HeadlessApplication final : public Application, public PilotHost {
public:
    explicit HeadlessApplication(HeadlessOptions options);
    ~HeadlessApplication() override;

    bool createWindow(std::string* error) override { return true; }
    void viewEntered(int view) override;
    bool createDrawable(std::string* error) override;

    // The files written (frames, then the audio recording and the contact sheet), in order.
    std::vector<std::string> written() const;
    int presentedFrames() const { return presented_; }
    // Virtual time from the start of the run to the last presented frame.
    double presentedSeconds() const { return lastPresent_ - runStart_; }
    // The URLs the game asked to open (nothing is opened headless).
    const std::vector<std::string>& browserRequests() const;

    // A touch as the script's down/move/up/cancel gives it, at landscape pixels.
    void touch(host::TouchEvent::Phase phase, int id, float x, float y) override;
    // The frame last presented, read back.
    host::Frame grabFrame() override;
    // The virtual clock's time.
    double now() override;
    // Ends the run after this frame; with `failed` its exit status is 1.
    void stop(bool failed) override;
    // True once the script's last command has run and its tap has been let go (at once
    // without a script).
    bool scriptDone() const override { return scriptDone_; }
    // Writes the frame last presented to `name` in the capture folder and puts it on the
    // contact sheet, as the script's capture does with the next one; for the pilot, while
    // it is told of the frame (framePresented), when that frame is still bound.
    void capture(const std::string& name) override;

protected:
    host::RunLoop& loop() override;
    bool willRun() override;
    int didTerminate() override;

private:
    struct Backends;
    // An armed `on` line: its pending firing and how often it fired.
    struct Rule {
        const ScriptCommand* command;
        std::uint64_t timer = 0;
        int firings = 0;
    };
    void runCommand(const ScriptCommand& command);
    void armRule(Rule& rule);
    void fireRule(Rule& rule);
    // Schedules the commands of a segment, its times counted from `base`.
    void startSegment(int segment, double base);
    void beginAwait(const ScriptCommand& command);
    void endAwait();
    void presented();
    // Says why the run fails, on the error output and as its failure().
    void fail(const std::string& why);
    // A script line ran (an await: its wait was met).
    void markRun(const ScriptCommand& command);
    // The run ends, by `by`, before the script's last line ran: a failure naming the first
    // line not run. Nothing when every line ran.
    void scriptCutShort(const std::string& by);
    bool writePicture(const std::string& path, const host::Frame& frame, const char* what);
    // The frame just presented; with `onSheet` also on the contact sheet.
    void writeFrame(const std::string& path, bool onSheet);
    bool writeAudio();

    HeadlessOptions options_;
    std::unique_ptr<Backends> backends_;
    std::vector<std::string> pendingCaptures_;
    std::vector<std::string> pendingRuleCaptures_; // dropped when no frame follows
    std::list<Rule> rules_;
    std::vector<bool> ran_; // by script command: run, or for an await met
    ContactSheet sheet_;
    std::map<int, std::pair<float, float>> lastPositions_; // per script finger, landscape
    // Held by the C library, as the sheet's tiles: a long run that writes a frame every
    // so often measures the same own heap as one that writes none.
    host::CLibraryVector<host::CLibraryString> written_;
    int presented_ = 0;
    double runStart_ = 0;
    double lastPresent_ = 0;
    std::vector<int> viewsEntered_;       // every view entered, in order
    double shownSince_ = 0;               // when the last of them was entered
    std::size_t viewsBeforeLastLine_ = 0; // how many were entered before the last script line ran
    int lineBefore_ = 0;                  // the number of that line; 0 before the first
    const ScriptCommand* awaiting_ = nullptr;
    std::uint64_t awaitTimer_ = 0;
    bool failed_ = false;
    bool scriptDone_ = false;
};

} // namespace shell
