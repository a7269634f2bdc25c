#pragma once
// A stand-in for the game's hooks: a game object whose view painters, operation
// hooks and per-frame tick record themselves in `log` ("paint:MainMenu",
// "op:enterMenu", "tick") and whose predicate hooks answer from `predicates`
// (default true). `onOperation` and `onPaint` let a test add an effect to a hook,
// such as posting a trigger or changing the view. Install it as
// AppZEBKROX::Instance after the game's class initialiser.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"

namespace testing_support {

class RecordingGame : public defaultpkg::AppZEBKROX {
public:
#define KROX_RECORD_PAINTER(number, view)                                                                    \
    void paintView_##view() override {                                                                       \
        paint(number, "paint:" #view);                                                                       \
    }
    KROX_VIEWS(KROX_RECORD_PAINTER)
#undef KROX_RECORD_PAINTER
#define KROX_RECORD_OPERATION(number, name)                                                                  \
    void hook_##name() override {                                                                            \
        operation(number, "op:" #name);                                                                      \
    }
    KROX_OPERATIONS(KROX_RECORD_OPERATION)
#undef KROX_RECORD_OPERATION
#define KROX_ANSWER_PREDICATE(number, name)                                                                  \
    bool hook_##name() override {                                                                            \
        return answer(number);                                                                               \
    }
    KROX_PREDICATES(KROX_ANSWER_PREDICATE)
#undef KROX_ANSWER_PREDICATE

    void _performBufferedCommands() override {
        log.push_back("tick");
    }
    void destroyApp(bool unconditional) override {
        log.push_back(unconditional ? "destroyApp(true)" : "destroyApp(false)");
        AppZEBKROX::destroyApp(unconditional);
    }

    std::vector<std::string> log;
    std::map<int, bool> predicates;                   // by PredicateId number
    std::map<int, std::function<void()>> onOperation; // by OperationId
    std::map<int, std::function<void()>> onPaint;     // by ViewId

private:
    void paint(int view, const char* entry) {
        log.push_back(entry);
        if (auto it = onPaint.find(view); it != onPaint.end())
            it->second();
    }
    void operation(int id, const char* entry) {
        log.push_back(entry);
        if (auto it = onOperation.find(id); it != onOperation.end())
            it->second();
    }
    bool answer(int id) {
        auto it = predicates.find(id);
        return it == predicates.end() || it->second;
    }
};

} // namespace testing_support
