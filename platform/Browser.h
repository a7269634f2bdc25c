#pragma once
// Browser: hands a web address to the system's browser.
//
// Only http and https addresses are handed over; anything else (file:, javascript:,
// custom schemes, text with spaces or control characters) is refused before it
// reaches a backend, so game data can never make the system open local files or run
// programs. `open` says whether the address was handed over, not whether a page
// loaded: the browser runs on its own.
//
// SystemBrowser, the real backend, runs xdg-open through posix_spawn with an
// argument vector (never a shell). RecordingBrowser, the test backend, records the
// addresses it is given and answers as the test tells it. Addresses are UTF-8.

#include <string>
#include <sys/types.h>
#include <vector>

namespace host {

class Browser {
public:
    virtual ~Browser() = default;

    // True when `url` is a web address and the backend handed it over.
    bool open(const std::string& url);

    // The installed backend; by default a SystemBrowser running xdg-open.
    static Browser& current();
    static void install(Browser* browser);

    // http:// or https:// (scheme in any case) with something after it, and no
    // spaces, control characters or bytes outside printable ASCII.
    static bool isWebAddress(const std::string& url);

protected:
    // Called only with web addresses.
    virtual bool handOver(const std::string& url) = 0;
};

class SystemBrowser final : public Browser {
public:
    // `program` is looked up in PATH unless it holds a "/". The program's exit status
    // is waited for up to `waitSeconds`: 0 is success, any other status failure; a
    // program still running after that (some open the browser in the foreground)
    // counts as handed over and is reaped later.
    explicit SystemBrowser(std::string program = "xdg-open", double waitSeconds = 2.0);
    ~SystemBrowser() override;

protected:
    bool handOver(const std::string& url) override;

private:
    void reapFinished();

    std::string program_;
    double waitSeconds_;
    std::vector<pid_t> running_;
};

class RecordingBrowser final : public Browser {
public:
    // Every address handed over, in order.
    std::vector<std::string> requests;
    // What handOver answers.
    bool answer = true;

protected:
    bool handOver(const std::string& url) override {
        requests.push_back(url);
        return answer;
    }
};

} // namespace host
