#pragma once
// The class names of the M3G file format's object types, by the type byte of an object
// record in the standard's numbering: 0 the header object, then AnimationController (1)
// to World (22). The runtime's reader names types in its faults with them, the bundle
// builder in its checks; header-only, so the builder needs nothing else of the runtime.

#include <cstdint>

namespace com::velmora::m3g {

inline constexpr std::int32_t kLastM3GType = 22;

inline constexpr const char* kM3GTypeNames[kLastM3GType + 1] = {"header",
                                                                "AnimationController",
                                                                "AnimationTrack",
                                                                "Appearance",
                                                                "Background",
                                                                "Camera",
                                                                "CompositingMode",
                                                                "Fog",
                                                                "PolygonMode",
                                                                "Group",
                                                                "Image2D",
                                                                "TriangleStripArray",
                                                                "Light",
                                                                "Material",
                                                                "Mesh",
                                                                "MorphingMesh",
                                                                "SkinnedMesh",
                                                                "Texture2D",
                                                                "Sprite3D",
                                                                "KeyframeSequence",
                                                                "VertexArray",
                                                                "VertexBuffer",
                                                                "World"};

} // namespace com::velmora::m3g
