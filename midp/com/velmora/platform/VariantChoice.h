#pragma once
// VariantChoice: which version of a processor-specific loop runs, for the classes that
// keep several (the inflater, Adler-32, the PNG decoder, the textured fills). The first
// use picks the first version of a preference list that the build and the processor
// can run; use() switches to another they can run, for every thread, so that tests run
// each version on any machine.
//
//     bool supports(Variant v);          // what this build and processor can run
//     VariantChoice<Variant>& choice() {
//         static VariantChoice<Variant> c{supports, {Variant::Avx2, Variant::Sse2, Variant::Scalar}};
//         return c;
//     }
//     Adler32::Variant Adler32::variant() { return choice().get(); }
//     bool Adler32::useVariant(Variant v) { return choice().use(v); }

#include <atomic>
#include <initializer_list>

namespace com::velmora::platform {

// Whether this processor runs AVX2 instructions (asked of an x86-64 processor when the
// compiler can ask; false elsewhere).
inline bool processorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

template <class Variant> class VariantChoice {
public:
    using Supports = bool (*)(Variant);

    // The first of `preference` that `supports` accepts, or else the last.
    VariantChoice(Supports supports, std::initializer_list<Variant> preference)
        : supports_(supports), chosen_(pick(supports, preference)) {}

    Variant get() const { return chosen_.load(std::memory_order_relaxed); }
    // Runs `v` from now on; false (and no change) when it cannot run here.
    bool use(Variant v) {
        if (!supports_(v))
            return false;
        chosen_.store(v, std::memory_order_relaxed);
        return true;
    }

private:
    static Variant pick(Supports supports, std::initializer_list<Variant> preference) {
        for (Variant v : preference)
            if (supports(v))
                return v;
        return *(preference.end() - 1);
    }

    Supports supports_;
    std::atomic<Variant> chosen_;
};

} // namespace com::velmora::platform
