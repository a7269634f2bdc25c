#pragma once
// Object3D: the base of every class of the 3D scene library. It carries the user id
// and user object by which the game finds and tags loaded objects, the animation
// tracks of the object with the blending step that turns their samples into property
// updates, and the root flag the file reader uses to find the objects nothing else
// refers to.
//
// Virtual operations after Object's, in slot order: getReferences, isCompatible,
// updateProperty, read, applyAnimation, getDublicate. Scene classes answer
// instanceOf for their own class ids (M3G_CLASS below), so the file reader can test
// what an object index names.
//
// The track list stays sorted by target property (equal properties in the order
// added), so the animation step finds the tracks of one property in one pass. All
// tracks of one property add into one sample buffer of this object's, sized by the
// first track's sequence, so they must share one component count (asserted in debug
// builds; the file reader rejects files that break it). applyAnimation allocates
// nothing: the buffers are made when the track list changes.
//
// The animation step visits controllers, not tracks: a plan, made again when the track
// list or any track's controller changes, groups the tracks by controller, and only
// the tracks of the contributing controllers are sampled. While few controllers
// anywhere have a weight (AnimationController::weighted), the step looks up this
// object's among them and answers for all the others at once from an index of their
// intervals (their least time to activation); otherwise each controller costs one
// test. The result is the per-track walk's: samples add in list order, a property is
// updated when its weights sum above 0, the validity is the least of the tracks'.

#include <cstdint>
#include <memory>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace com::velmora::m3g {
class M3GInputStream;
class M3GObjectList;
} // namespace com::velmora::m3g

// Class ids of the scene classes: 0x4D330000 + the M3G object type for the classes
// the file format builds, and ids from 0x4D330100 for the abstract ones.
#define M3G_CLASS(Class, Base, id)                                                                           \
    static constexpr ClassId CLASS_ID = id;                                                                  \
    bool instanceOf(ClassId classId) override {                                                              \
        return classId == CLASS_ID || Base::instanceOf(classId);                                             \
    }                                                                                                        \
    void* queryInterface(ClassId classId) override {                                                         \
        return classId == CLASS_ID ? static_cast<Class*>(this) : Base::queryInterface(classId);              \
    }

namespace javax::microedition::m3g {

class AnimationTrack;

class Object3D : public java::lang::Object {
public:
    M3G_CLASS(Object3D, java::lang::Object, 0x4D330100)

    // The validity of an animated value that never changes, in milliseconds.
    static constexpr std::int32_t FOREVER = 0x7FFFFFFF;

    Object3D();
    ~Object3D() override;
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    std::int32_t getUserID() const { return userID; }
    com::velmora::memory::Reference<java::lang::Object> getUserObject() const { return userObject; }
    void setUserObject(com::velmora::memory::Reference<java::lang::Object> object) { userObject = object; }

    // Inserts the track after every track whose property is not greater than its own.
    // No test for null, a track already present or compatibility.
    void addAnimationTrack(com::velmora::memory::Reference<AnimationTrack> track);
    std::int32_t getAnimationTrackCount() const { return animationTrackCount; }
    AnimationTrack* getAnimationTrack(std::int32_t index) const;
    // applyAnimation(time): the smallest validity of the tracks, in ms of world time.
    std::int32_t animate(std::int32_t time);
    // This object, or the first object with the id found depth-first in pre-order
    // through getReferences; null when none.
    com::velmora::memory::Reference<Object3D> find(std::int32_t userID);
    // getDublicate plus the common fields: user id, the same user object, the same
    // track objects (shared, not copied).
    com::velmora::memory::Reference<Object3D> duplicate();

    // The number of objects this one refers to directly; stores them from index 0 when
    // refs is not null. Only non-null objects are listed. Base: the animation tracks.
    virtual std::int32_t
    getReferences(com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs);
    // Whether the track's property can be animated on this class. Base: false.
    virtual bool isCompatible(AnimationTrack* track);
    // Applies a blended animation value. Base: nothing.
    virtual void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values);
    // Reads the object's fields from an M3G file; this base form reads the prefix
    // every object starts with (user id, animation tracks, user parameters).
    virtual void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects);
    // The animation step: samples and blends the tracks, returns the validity.
    virtual std::int32_t applyAnimation(std::int32_t time);
    // A new object of the same class with the class's own fields copied.
    virtual com::velmora::memory::Reference<Object3D> getDublicate() = 0;

    // Helpers of the updateProperty forms.
    // lo when x < lo, x when x <= hi, else hi (so NaN gives hi).
    static float clamp(float x, float lo, float hi);
    static std::int32_t clamp(std::int32_t x, std::int32_t lo, std::int32_t hi);
    // Nearest integer, halves away from zero; saturated at the int range, NaN gives 0.
    static std::int32_t rint(float x);
    static float max(float a, float b) { return a > b ? a : b; }
    // 0xAARRGGBB from 1 (alpha over white), 3 (RGB, opaque) or 4 (RGBA) components,
    // each clamped to 0..1; five or more count as three.
    static std::int32_t getColor(com::velmora::memory::ArrayReference<float> values);
    // One step of getReferences: a non-null object becomes reference n (stored when
    // refs is not null) and n counts it.
    static void
    addReference(com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs,
                 std::int32_t& n, Object3D* object) {
        if (!object)
            return;
        if (refs)
            refs[n] = object;
        ++n;
    }

    bool root;
    std::int32_t userID;
    com::velmora::memory::Reference<java::lang::Object> userObject;
    com::velmora::memory::Reference<AnimationTrack>* animationTracks;
    std::int32_t animationTrackCount;
    std::int32_t animationTrackCapacity;

private:
    struct AnimationPlan;

    // The plan of the current track list, made again when it is stale.
    AnimationPlan& animationPlan();
    // After a change of the track list: the plan is made again at the next step, with
    // room for the tracks reserved now, so the step itself allocates nothing.
    void trackListChanged();
    // Where a track of `property` goes: after every track whose property is not greater.
    std::int32_t trackInsertionIndex(std::int32_t property) const;
    // The component count of the tracks of `property`, -1 when there are none.
    std::int32_t componentCountOf(std::int32_t property) const;

    std::unique_ptr<AnimationPlan> plan;
};

} // namespace javax::microedition::m3g
