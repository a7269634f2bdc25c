#pragma once
// [SECTION] Statics: resource loader, outfits and fonts.
// The shared resource buffer, the progressive loader's state, the outfit tables with
// the PNG cache of the image loader, and the font tables. The outfit, font and database
// tables are made by their loaders; only the fixed-size arrays are made here.
// Entry format: StaticLists.h.

#define KROX_STATICS_LOADER(X, RUN)                                                                          \
    X(std::int32_t, _resourceLoadingState, 0)                                                                \
    X(Array<std::int32_t>, progressBar, newArray(2))                                                         \
    X(Array<std::int8_t>, resourceBuffer, newArray(RESOURCE_BUFFER_LENGTH))                                  \
    X(Ref<DataInputStream>, _resourceStream, nullptr)                                                        \
    X(std::vector<std::string>, _checkedResources, std::vector<std::string>()) /* see firstCheckOf */        \
    RUN(CResourceGroups::__clinit()) /* before the loaded-groups state, which has no static of its own */    \
    X(Array<std::int8_t>, _resourceGroupsToLoadLoader, nullptr)                                              \
    X(Array<std::int8_t>, _oldLoaderStrings, nullptr)                                                        \
    X(Array<std::int8_t>, _originalGroupsToBeLoaded, nullptr)                                                \
    X(std::int32_t, _nextResourceToLoad, 0)                                                                  \
    X(std::int32_t, _alreadySkippedBytes, 0)                                                                 \
    X(Array<std::int32_t>, _additionalOutfitsToLoad, nullptr)                                                \
    X(std::int32_t, _customResourcesToLoadCount, 0)                                                          \
    X(std::int32_t, _customResourceIterator, 0)                                                              \
    X(bool, saveFailed, false)                                                                               \
    X(bool, documentsUnreadable, false) /* said at start: its stores are not reported one by one */          \
    X(bool, _forceCustomResourceReload, false)                                                               \
    X(bool, _stringsLoaded, false)                                                                           \
    X(bool, _outfitsLoaded, false)                                                                           \
    X(bool, _soundsLoaded, false)                                                                            \
    X(bool, _customResourcesLoaded, false)                                                                   \
    X(bool, _highPriorityCustomResourcesLoaded, false)                                                       \
    X(std::int64_t, _groupsLoadStartTime, 0)                                                                 \
    X(Ref<String>, _DEFAULT_OUTFIT_RESOURCE, u"/outfits")                                                    \
    X(Ref<String>, _DEFAULT_OUTFIT_PIXEL_DATA_RESOURCE, u"/images")                                          \
    X(Array<Array<std::int16_t>>, _outfitsShortData, nullptr)                                                \
    X(Array<Array<std::int8_t>>, _outfitImageSpecs, nullptr)                                                 \
    X(Array<Array<std::int8_t>>, _palettes, nullptr)                                                         \
    X(Array<Array<std::int8_t>>, _trnsChunks, nullptr)                                                       \
    X(Array<Ref<Image>>, _outfitImages, nullptr)                                                             \
    X(Array<std::int8_t>, _outfitImagesToLoad, nullptr)                                                      \
    X(std::int32_t, _outfitImageSpecCount, 0)                                                                \
    X(bool, _shouldSkipOutfitImageData, false)                                                               \
    X(std::int32_t, _pngImageSizeCache, 0)                                                                   \
    X(Array<std::int8_t>, _pngPaletteChunkCache, nullptr)                                                    \
    X(bool, _hasCachedImageData, false)                                                                      \
    X(std::int32_t, _pngPaletteChunkPosition, -1) /* where the saved PLTE chunk goes back */                 \
    X(bool, _outfitImageFileFailed, false)        /* "/images" missing or cut short in this pass */          \
    X(Ref<String>, _FONTS_RESOURCE_NAME_PREFIX, u"/fnt")                                                     \
    X(Array<Array<Array<std::int8_t>>>, _byteCharacterData, nullptr)                                         \
    X(Array<Array<Array<std::int8_t>>>, _accentedCharacterData, nullptr)                                     \
    RUN(CFonts::__clinit())                                                                                  \
    X(Array<Array<std::int8_t>>, _fonts, newArray(FONT_SLOTS))                                               \
    X(Array<Array<Array<std::int8_t>>>, _adjustedCharSpacingData, nullptr)                                   \
    X(Array<Ref<Font>>, _systemFonts, newArray(FONT_SLOTS))                                                  \
    X(Ref<String>, _fontCheckString, nullptr)                                                                \
    X(std::int32_t, _fontToCheck, -1)                                                                        \
    X(std::int32_t, _fontCheckYOffset, 0)
