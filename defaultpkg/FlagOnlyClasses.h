#pragma once
// Game classes that hold nothing but their class-initialisation flag: the base of the
// constant holders, and AnimationBlender, AssertionFailedException, GameStates and
// PaletteTools, which the game names in its class order but whose code no screen or
// match step uses. StaticData runs their __clinit and __clfinalize in class order.

namespace defaultpkg {

// The flag and the flag-only initialiser and finaliser of one class.
template <class Class> class FlagOnlyClass {
public:
    FlagOnlyClass() = delete;

    static inline bool __initialized = false;
    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
};

// The flag-only classes that are not constant holders, in class order.
#define KROX_FLAG_ONLY_CLASSES(X)                                                                            \
    X(AnimationBlender)                                                                                      \
    X(AssertionFailedException)                                                                              \
    X(GameStates)                                                                                            \
    X(PaletteTools)

class AnimationBlender final : public FlagOnlyClass<AnimationBlender> {};
class AssertionFailedException final : public FlagOnlyClass<AssertionFailedException> {};
class GameStates final : public FlagOnlyClass<GameStates> {};
class PaletteTools final : public FlagOnlyClass<PaletteTools> {};

} // namespace defaultpkg
