/*
 * Runs the game without a display on a virtual run loop. The constructor installs virtual audio,
 * audio-session, accelerometer and browser backends, and createDrawable adds a headless GL context
 * whose every present calls presented(). willRun schedules segment 0 of the script and a
 * longest-run timer. Each segment's commands are timers, and an await closes a segment: the next
 * segment starts when the awaited view is entered. `on` lines become Rules whose timers
 * viewEntered re-arms. Capture commands wait in pending lists for the next present, ran_ lets
 * scriptCutShort name lines never reached, and didTerminate writes the WAV and the contact sheet
 * and turns failed_ into the exit status.
 */
#include "shell/Headless.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>

#include "platform/Accelerometer.h"
#include "platform/AudioSession.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "platform/HeadlessGLContext.h"
#include "platform/RunLoop.h"
#include "platform/VirtualAudioOutput.h"
#include "platform/WavWriter.h"
#include "shell/kroxAppDelegate.h"

namespace shell {

namespace {
// A run that neither quits nor counts frames still ends, so a stuck game cannot hang
// a test: an hour of game time.
constexpr double kLongestRun = 3600.0;

// The touch phase of a finger command (down, move, up, cancel); none for the others.
std::optional<host::TouchEvent::Phase> touchPhase(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    using Phase = host::TouchEvent::Phase;
    switch (kind) {
    case Kind::Down:
        return Phase::Began;
    case Kind::Move:
        return Phase::Moved;
    case Kind::Up:
        return Phase::Ended;
    case Kind::Cancel:
        return Phase::Cancelled;
    default:
        return std::nullopt;
    }
}
} // namespace

// The members' addresses are installed as the host's process-wide backends, so they must outlive
// those installs; gl stays empty until createDrawable succeeds.
struct HeadlessApplication::Backends {
    host::VirtualRunLoop loop;
    host::VirtualAudioOutput audio;
    host::VirtualAudioSession session;
    host::ScriptedAccelerometer accelerometer;
    host::RecordingBrowser browser;
    std::unique_ptr<host::HeadlessGLContext> gl;
};

// Audio is recorded only when a WAV path was given. The recording browser answers false and keeps
// each request for browserRequests().
HeadlessApplication::HeadlessApplication(HeadlessOptions options)
    : options_(std::move(options)), backends_(std::make_unique<Backends>()) {
    backends_->audio.setRecording(!options_.recordAudio.empty());
    backends_->browser.answer = false;
    host::AudioOutput::install(&backends_->audio);
    host::AudioSession::install(&backends_->session);
    host::Accelerometer::install(&backends_->accelerometer);
    host::Browser::install(&backends_->browser);
}

// The GL context is uninstalled before it is destroyed, so no installed pointer refers to a freed
// context; the other backends follow in the reverse order of their install.
HeadlessApplication::~HeadlessApplication() {
    host::GLContext::install(nullptr);
    backends_->gl.reset();
    host::Browser::install(nullptr);
    host::Accelerometer::install(nullptr);
    host::AudioSession::install(nullptr);
    host::AudioOutput::install(nullptr);
}

host::RunLoop& HeadlessApplication::loop() {
    return backends_->loop;
}

const std::vector<std::string>& HeadlessApplication::browserRequests() const {
    return backends_->browser.requests;
}

// On failure, create fills `error` and nothing is installed.
bool HeadlessApplication::createDrawable(std::string* error) {
    backends_->gl = host::HeadlessGLContext::create(error);
    if (!backends_->gl)
        return false;
    backends_->gl->setPresentObserver([this](std::uint64_t) { presented(); });
    host::GLContext::install(backends_->gl.get());
    return true;
}

// Only records the failure; the run goes on, and didTerminate later returns 1.
void HeadlessApplication::fail(const std::string& why) {
    std::fprintf(stderr, "krox: %s\n", why.c_str());
    noteFailure(why);
    failed_ = true;
}

// A parent folder is made only for a slash past position 0: "caps/a/x.png" creates "caps/a", while
// "x.png" and "/x.png" create nothing. The path joins written_ only when the PNG was written.
bool HeadlessApplication::writePicture(const std::string& path, const host::Frame& frame, const char* what) {
    std::string error;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !host::makeDirectories(path.substr(0, slash), &error)) {
        fail(std::string("cannot create the folder of the ") + what + " " + path + ": " + error);
        return false;
    }
    if (!frame.writePng(path, &error)) {
        fail(error); // the error names the file
        return false;
    }
    written_.emplace_back(path.begin(), path.end());
    return true;
}

// Copies the C-library-held paths back into ordinary strings, in the order they were written.
std::vector<std::string> HeadlessApplication::written() const {
    std::vector<std::string> paths;
    for (const host::CLibraryString& path : written_)
        paths.emplace_back(path.begin(), path.end());
    return paths;
}

// The label strips the folder and the extension: "out/title.png" gives "title". Without a slash,
// rfind gives npos and npos + 1 wraps to 0, so the whole name is kept. A bare ".png" (size 4)
// keeps its extension.
void HeadlessApplication::writeFrame(const std::string& path, bool onSheet) {
    const host::Frame frame = host::FrameGrabber::grab(*backends_->gl);
    if (writePicture(path, frame, "capture") && onSheet && !options_.contactSheet.empty()) {
        // Named by the file, without its folder and ".png".
        std::string label = path.substr(path.rfind('/') + 1);
        if (label.size() > 4 && label.compare(label.size() - 4, 4, ".png") == 0)
            label.resize(label.size() - 4);
        sheet_.add(label, frame);
    }
}

// Script captures come first, then rule captures, and both go on the sheet; the periodic frames do
// not. With captureEvery 30, frame 60 is written as "/frame-00060.png" under captureDir. The frame
// limit is tested before stopWhen, and only that limit reports lines left unrun.
void HeadlessApplication::presented() {
    ++presented_;
    for (const std::string& path : pendingCaptures_)
        writeFrame(path, true);
    for (const std::string& path : pendingRuleCaptures_)
        writeFrame(path, true);
    pendingCaptures_.clear();
    pendingRuleCaptures_.clear();
    if (!options_.captureDir.empty() && options_.captureEvery > 0 &&
        presented_ % options_.captureEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", presented_);
        writeFrame(options_.captureDir + name, false);
    }
    lastPresent_ = backends_->loop.clock().now();
    if (options_.framePresented)
        options_.framePresented();
    if (options_.frames > 0 && presented_ >= options_.frames) {
        scriptCutShort("--frames " + std::to_string(options_.frames));
        backends_->loop.quit();
    } else if (options_.stopWhen && options_.stopWhen()) {
        backends_->loop.quit();
    }
}

void HeadlessApplication::scriptCutShort(const std::string& by) {
    const auto first = std::find(ran_.begin(), ran_.end(), false);
    if (first == ran_.end())
        return;
    const ScriptCommand& command = options_.script[static_cast<std::size_t>(first - ran_.begin())];
    int last = command.line;
    for (const ScriptCommand& c : options_.script)
        last = std::max(last, c.line);
    // Named as the script's other errors are: "krox: FILE: line N: ...".
    const std::string line = std::to_string(command.line);
    fail(
        (options_.scriptName.empty() ? "" : options_.scriptName + ": ") +
        (last == command.line ? "line " + line : "lines " + line + " to " + std::to_string(last)) +
        " did not run: " + by + " ended the run first" +
        (awaiting_ == &command ? " (line " + line + " was waiting for " + viewName(command.view) + ")" : ""));
}

// Every entry cancels each rule's pending timer and re-arms only the rules for this view, so a
// rule's `after` counts from the latest entry. Rules are re-armed before a matching await ends.
void HeadlessApplication::viewEntered(int view) {
    Application::viewEntered(view);
    viewsEntered_.push_back(view);
    shownSince_ = backends_->loop.clock().now();
    for (Rule& rule : rules_) {
        backends_->loop.invalidate(rule.timer); // the view it waited in is left
        rule.timer = 0;
        if (rule.command->view == view)
            armRule(rule);
    }
    if (awaiting_ && awaiting_->view == view)
        endAwait();
    if (options_.viewEntered)
        options_.viewEntered(view);
}

// The first firing comes `after` seconds from now, then repeats every `every` seconds. The lambda
// holds a reference to the rule; rules_ is a std::list, so adding rules does not move it. Off
// cancels the timer before it erases the rule.
void HeadlessApplication::armRule(Rule& rule) {
    const ScriptCommand& command = *rule.command;
    rule.timer = backends_->loop.addTimer(backends_->loop.clock().now() + command.after, command.every,
                                          [this, &rule] { fireRule(rule); });
}

// With path "jump", the third firing queues "jump-3.png", inside captureDir when one is set.
void HeadlessApplication::fireRule(Rule& rule) {
    const ScriptCommand& command = *rule.command;
    if (command.every <= 0)
        rule.timer = 0; // spent, before the command may enter a view that arms it again
    ++rule.firings;
    if (const auto phase = touchPhase(command.action)) {
        touch(*phase, command.id, command.x, command.y);
        // This release timer is not kept in rule.timer, so leaving the view or an `off` line does
        // not cancel it.
        if (command.tap) // the release is the tap's own, whatever the rule does meanwhile
            backends_->loop.addTimer(backends_->loop.clock().now() + kTapLength, 0, [this, &command] {
                touch(host::TouchEvent::Phase::Ended, command.id, command.x, command.y);
            });
    } else if (command.action == ScriptCommand::Kind::Capture) {
        const std::string name = command.path + "-" + std::to_string(rule.firings) + ".png";
        pendingRuleCaptures_.push_back(options_.captureDir.empty() ? name : options_.captureDir + "/" + name);
    } // parseScript gives rules no other command
}

// Each command fires at base + its time, never before now. With base 5 and times 0 and 1.5, they
// fire at 5 and 6.5; scriptDone_ is then set at 6.5 + 2 * kTapLength and the quit comes at 7.5. A
// segment is final only when no later segment exists and it holds no await. The timers keep
// references into options_.script.
void HeadlessApplication::startSegment(int segment, double base) {
    host::VirtualRunLoop& loop = backends_->loop;
    const double now = loop.clock().now();
    double last = now;
    bool final = true;
    for (const ScriptCommand& command : options_.script) {
        if (command.segment > segment)
            final = false;
        if (command.segment != segment)
            continue;
        if (command.kind == ScriptCommand::Kind::Await)
            final = false; // the run goes on at least until the wait ends
        double at = std::max(now, base + command.time);
        last = std::max(last, at);
        loop.addTimer(at, 0, [this, &command] { runCommand(command); });
    }
    if (final) {
        // Past the release of a tap on the last line.
        loop.addTimer(last + 2 * kTapLength, 0, [this] { scriptDone_ = true; });
        if (options_.scriptEndsRun)
            loop.addTimer(last + 1.0, 0, [&loop] { loop.quit(); });
    }
}

// Only views entered since the last non-continuation line ran are checked. A match counts as met
// at once, and the next segment starts from now.
void HeadlessApplication::beginAwait(const ScriptCommand& command) {
    // Met already when the view was entered after the line before ran.
    for (std::size_t i = viewsBeforeLastLine_; i < viewsEntered_.size(); ++i)
        if (viewsEntered_[i] == command.view) {
            markRun(command);
            viewsBeforeLastLine_ = viewsEntered_.size();
            lineBefore_ = command.line;
            startSegment(command.segment + 1, backends_->loop.clock().now());
            return;
        }
    awaiting_ = &command;
    awaitTimer_ = backends_->loop.addTimer(backends_->loop.clock().now() + command.timeout, 0, [this] {
        const std::string view = viewName(awaiting_->view);
        // Named as the script's other errors are: "krox: FILE: line N: ...".
        const std::string where = (options_.scriptName.empty() ? "" : options_.scriptName + ": ") + "line " +
                                  std::to_string(awaiting_->line) + ": view " + view;
        // Two failures are told apart: the view is on screen but was entered before the line
        // before ran, or the view was never reached. Either way the run ends.
        if (!viewsEntered_.empty() && viewsEntered_.back() == awaiting_->view) {
            // Shown, but entered before the line before ran: the await wants a new entry.
            const std::string since = lineBefore_ ? "line " + std::to_string(lineBefore_) : "the run began";
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.3f s", shownSince_ - traceStart_);
            fail(where + " was not entered again since " + since + " (the game shows it since " + shown +
                 ")");
        } else {
            fail(where + " not reached (the game shows " +
                 (viewsEntered_.empty() ? "no view" : viewName(viewsEntered_.back())) + ")");
        }
        awaiting_ = nullptr;
        backends_->loop.quit();
    });
}

// awaiting_ is cleared first, and the view baseline moves to now, so a later await needs a fresh
// entry. The next segment's times count from the moment the wait was met.
void HeadlessApplication::endAwait() {
    const ScriptCommand& command = *awaiting_;
    awaiting_ = nullptr;
    markRun(command);
    backends_->loop.invalidate(awaitTimer_);
    viewsBeforeLastLine_ = viewsEntered_.size();
    lineBefore_ = command.line;
    startSegment(command.segment + 1, backends_->loop.clock().now());
}

// The command must be an element of options_.script, because its index comes from pointer
// arithmetic.
void HeadlessApplication::markRun(const ScriptCommand& command) {
    ran_[static_cast<std::size_t>(&command - options_.script.data())] = true;
}

// An await is marked run only when its wait is met. A continuation line leaves the baseline where
// the line before set it, so views entered since that line still satisfy a later await.
void HeadlessApplication::runCommand(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    if (command.kind == Kind::Await) {
        beginAwait(command); // run once it is met
        return;
    }
    markRun(command);
    if (!command.continuation) {
        viewsBeforeLastLine_ = viewsEntered_.size();
        lineBefore_ = command.line;
    }
    if (const auto phase = touchPhase(command.kind)) {
        touch(*phase, command.id, command.x, command.y);
        return;
    }
    switch (command.kind) {
    case Kind::Capture: // a relative name inside the capture folder (parseScript)
        pendingCaptures_.push_back(options_.captureDir.empty() ? command.path
                                                               : options_.captureDir + "/" + command.path);
        break;
    case Kind::Resign:
        delegate().applicationWillResignActive();
        break;
    case Kind::Activate:
        delegate().applicationDidBecomeActive();
        break;
    case Kind::InterruptBegin:
        backends_->session.interrupt(host::AudioSession::Interruption::Begin);
        break;
    case Kind::InterruptEnd:
        backends_->session.interrupt(host::AudioSession::Interruption::End);
        break;
    case Kind::Quit:
        backends_->loop.quit();
        break;
    // The rule is armed at once only when its view is the last one entered; otherwise it waits for
    // viewEntered.
    case Kind::On: {
        Rule& rule = rules_.emplace_back(Rule{&command});
        if (!viewsEntered_.empty() && viewsEntered_.back() == command.view)
            armRule(rule); // shown now: this moment counts as its entry
        break;
    }
    // Removes every rule for the view and cancels its pending firing; tap releases already
    // scheduled still happen.
    case Kind::Off:
        for (auto it = rules_.begin(); it != rules_.end();) {
            if (it->command->view != command.view) {
                ++it;
                continue;
            }
            backends_->loop.invalidate(it->timer);
            it = rules_.erase(it);
        }
        break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
    case Kind::Await: // handled above
        break;
    }
}

// Positions are kept per finger id. A cancel for an id never seen reads (0, 0) from the map and
// stores it.
void HeadlessApplication::touch(host::TouchEvent::Phase phase, int id, float x, float y) {
    // A cancel names only the finger: it ends where the finger last was.
    if (phase == host::TouchEvent::Phase::Cancelled)
        std::tie(x, y) = lastPositions_[id];
    lastPositions_[id] = {x, y};
    host::TouchEvent event{phase, id, 0, 0};
    host::landscapeToView(x, y, event.x, event.y);
    deliverTouch(event);
}

host::Frame HeadlessApplication::grabFrame() {
    return host::FrameGrabber::grab(*backends_->gl);
}

double HeadlessApplication::now() {
    return backends_->loop.clock().now();
}

// The failure flag only ever turns on: stop(false) does not clear an earlier failure.
void HeadlessApplication::stop(bool failed) {
    failed_ = failed_ || failed;
    backends_->loop.quit();
}

// Writes at once, unlike the script's capture, which waits for the next present.
void HeadlessApplication::capture(const std::string& name) {
    writeFrame(options_.captureDir.empty() ? name : options_.captureDir + "/" + name, true);
}

// The output is pulled up to now so the recording reaches the current virtual time. The leading
// silence rounds to whole frames: a queue started 1.25 s into the run at 22,050 Hz gives 1.25 *
// 22050 + 0.5 = 27563 frames of zeros, times the channel count. If no queue ever started, the
// whole run is silence.
bool HeadlessApplication::writeAudio() {
    host::VirtualAudioOutput& audio = backends_->audio;
    audio.pullToNow();
    const host::AudioFormat& format = audio.format();
    auto framesFor = [&](double seconds) {
        return static_cast<std::size_t>(std::max(0.0, seconds * format.sampleRate + 0.5));
    };
    const std::size_t channels = static_cast<std::size_t>(format.channels);
    std::vector<std::int16_t> samples;
    if (audio.started()) {
        samples.assign(framesFor(audio.startTime() - runStart_) * channels, 0);
        samples.insert(samples.end(), audio.recorded().begin(), audio.recorded().end());
    } else {
        samples.assign(framesFor(backends_->loop.clock().now() - runStart_) * channels, 0);
    }
    std::vector<std::uint8_t> wav =
        host::encodeWav16(samples, format.channels, static_cast<std::uint32_t>(format.sampleRate));
    // errno is cleared so the message cites errno only when fopen, fwrite or fclose set it, and
    // says "a failed write" otherwise.
    errno = 0;
    std::FILE* file = std::fopen(options_.recordAudio.c_str(), "wb");
    bool ok = file && std::fwrite(wav.data(), 1, wav.size(), file) == wav.size();
    if (file && std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        fail("cannot write the recording " + options_.recordAudio + ": " +
             (errno ? std::strerror(errno) : "a failed write"));
        return false;
    }
    written_.emplace_back(options_.recordAudio.begin(), options_.recordAudio.end());
    return true;
}

// With longestRun at 0, the cap is kLongestRun, an hour. ran_ gets one flag per command, and a run
// without a script counts as done at once.
bool HeadlessApplication::willRun() {
    host::VirtualRunLoop& loop = backends_->loop;
    const double start = loop.clock().now();
    runStart_ = start;
    const double longest = options_.longestRun > 0 ? options_.longestRun : kLongestRun;
    loop.addTimer(start + longest, 0, [this, &loop, longest] {
        scriptCutShort("the longest run (" + std::to_string(static_cast<long>(longest)) + " s of game time)");
        loop.quit();
    });
    ran_.assign(options_.script.size(), false);
    if (!options_.script.empty())
        startSegment(0, start);
    else
        scriptDone_ = true;
    return true;
}

// The audio comes first, then a failure for each script capture no frame followed; rule captures
// left pending are dropped silently. The contact sheet is written last, and any earlier fail()
// makes the status 1.
int HeadlessApplication::didTerminate() {
    if (!options_.recordAudio.empty())
        writeAudio();
    for (const std::string& path : pendingCaptures_)
        fail("no frame was presented for the capture " + path);
    if (!options_.contactSheet.empty()) {
        if (sheet_.empty()) {
            // Asked for and not written: a failure, as a sheet that could not be written is.
            fail("the script captured nothing for the contact sheet " + options_.contactSheet);
        } else {
            writePicture(options_.contactSheet, sheet_.render(), "contact sheet");
        }
    }
    return failed_ ? 1 : 0;
}

} // namespace shell
