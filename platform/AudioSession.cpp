/*
 * current() returns the installed session, or else one default AudioSession kept for the process.
 */
#include "platform/AudioSession.h"

namespace host {

namespace {
AudioSession* installedSession = nullptr;
}

AudioSession& AudioSession::current() {
    static AudioSession real;
    return installedSession ? *installedSession : real;
}

void AudioSession::install(AudioSession* session) {
    installedSession = session;
}

} // namespace host
