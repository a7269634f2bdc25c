#pragma once
// [SECTION] Statics: 3D models, textures and save stores.
// Model and texture resource names, stadium part masks, the texture piece lists of the
// two additional characters, the loaded M3G objects, the texture assembly buffers, the
// shared text buffer and the names of two record stores. A TexturePieceList is
// (piece id, tint 0xRRGGBB or -1) pairs. A model piece whose file or object could not
// be had is marked by its *Failed flag: its static stays null and the loaders no
// longer count it as missing. Entry format: StaticLists.h.

#define KROX_STATICS_MODELS(X, RUN)                                                                          \
    X(Ref<String>, M3G_MODEL_EXTENSION, u".m3g")                                                             \
    X(Ref<String>, M3G_TEXTURE_EXTENSION, u".tex")                                                           \
    X(Ref<String>, CHARACTER_MODEL, u"/character")                                                           \
    X(Ref<String>, WEAPONS_MODEL, u"/weapons")                                                               \
    X(Ref<String>, STAGE_MODEL, u"/stage")                                                                   \
    X(Ref<String>, STAGE_ALPHA_MODEL, u"/stage-alpha")                                                       \
    X(Ref<String>, CHARACTER_TEXTURE, u"/character")                                                         \
    X(Ref<String>, STAGE_TEXTURE, u"/stage")                                                                 \
    X(Ref<String>, CHARACTER_MODEL_M3G, getResourceFile(CHARACTER_MODEL + M3G_MODEL_EXTENSION))              \
    X(Ref<String>, WEAPONS_MODEL_M3G, getResourceFile(WEAPONS_MODEL + M3G_MODEL_EXTENSION))                  \
    X(Ref<String>, STAGE_MODEL_M3G, getResourceFile(STAGE_MODEL + M3G_MODEL_EXTENSION))                      \
    X(Ref<String>, STAGE_ALPHA_MODEL_M3G, getResourceFile(STAGE_ALPHA_MODEL + M3G_MODEL_EXTENSION))          \
    X(Ref<String>, CHARACTER_TEXTURE_M3G, getResourceFile(CHARACTER_TEXTURE + M3G_TEXTURE_EXTENSION))        \
    X(Ref<String>, STAGE_TEXTURE_M3G, getResourceFile(STAGE_TEXTURE + M3G_TEXTURE_EXTENSION))                \
    X(std::int32_t, stadiumParts, 0)                                                                         \
    X(std::int32_t, stadiumPartsMask, 0)                                                                     \
    X(std::int32_t, stadiumAlphaParts, 0)                                                                    \
    X(std::int32_t, stadiumAlphaPartsMask, 0)                                                                \
    X(Array<std::int32_t>, hadrikModelTextures,                                                              \
      arrayOf(0, -1, 9, -1, 20, -1, 26, 0x353535, 44, -1, 31, 0x202020, 88, -1, 89, 0x000000, 87, 0x202020)) \
    X(Array<std::int32_t>, suitmanModelTextures,                                                             \
      arrayOf(2, -1, 9, -1, 11, -1, 25, -1, 44, -1, 31, 0x111111, 88, -1, 89, 0x882222, 87, 0x111111))       \
    X(Array<std::int32_t>, additionalModelTextures, nullptr)                                                 \
    X(std::int32_t, additionalModelPieces, 0)                                                                \
    X(std::int32_t, additionalModelScale, 96)                                                                \
    X(bool, additionalModelSwitched, false)                                                                  \
    X(Ref<Transform>, m3gTransform, nullptr)                                                                 \
    X(Ref<Graphics3D>, m3gG, nullptr)                                                                        \
    X(Ref<World>, m3gWorld, nullptr)                                                                         \
    X(Ref<Background>, m3gBg, nullptr)                                                                       \
    X(Ref<Mesh>, m3gStage, nullptr)                                                                          \
    X(bool, m3gStageFailed, false)                                                                           \
    X(Ref<Appearance>, m3gStageAppearance, nullptr)                                                          \
    X(std::int32_t, m3gLoadedStage, -1)                                                                      \
    X(Ref<Mesh>, m3gStageAlpha, nullptr)                                                                     \
    X(bool, m3gStageAlphaFailed, false)                                                                      \
    X(std::int32_t, m3gLoadedStageAlpha, -1)                                                                 \
    X(Ref<Appearance>, m3gStageAlphaAppearance, nullptr)                                                     \
    X(Ref<Camera>, m3gCamera, nullptr)                                                                       \
    X(Ref<Mesh>, m3gCharacter, nullptr)                                                                      \
    X(bool, m3gCharacterFailed, false)                                                                       \
    X(Ref<Appearance>, m3gCharacterApp, nullptr)                                                             \
    X(Ref<Texture2D>, m3gCharacter1Texture, nullptr)                                                         \
    X(std::int64_t, m3gLoadedCharacter1Texture, -1)                                                          \
    X(Ref<Texture2D>, m3gCharacter2Texture, nullptr)                                                         \
    X(std::int64_t, m3gLoadedCharacter2Texture, -1)                                                          \
    X(Ref<Texture2D>, m3gAdditionalModelTexture, nullptr)                                                    \
    X(Array<Ref<AnimationController>>, m3gAnims, nullptr)                                                    \
    X(bool, m3gAnimsFailed, false)                                                                           \
    X(std::int32_t, m3gAnimIndex, 0)                                                                         \
    X(Ref<Mesh>, m3gWeapon, nullptr)                                                                         \
    X(bool, m3gWeaponFailed, false)                                                                          \
    X(Array<Ref<AnimationController>>, m3gWeaponAnims, nullptr) /* by user id, found once at load */         \
    X(Ref<Appearance>, m3gWeaponAppearance, nullptr)                                                         \
    X(Ref<Appearance>, m3gLightmapAppearance, nullptr)                                                       \
    X(bool, matchFrameReported, false) /* the match frame said what it is drawn without */                   \
    X(Array<Ref<Object3D>>, m3gCharacterObjects, nullptr)                                                    \
    X(bool, m3gThreadedCharacterLoadingStarted, false)                                                       \
    X(bool, characterTextureLoaded, false)                                                                   \
    X(Array<std::int8_t>, textureBuffer, newArray(1048576))                                                  \
    X(Array<std::int32_t>, texturePalette, newArray(256))                                                    \
    X(Array<std::int16_t>, texturePieceIndices, nullptr)                                                     \
    X(Ref<String>, loadedTexturePieces, nullptr)                                                             \
    X(std::int32_t, texturePieceIndex, 0)                                                                    \
    X(std::int32_t, textureSize, 0)                                                                          \
    X(bool, textureBufferAlpha, false)                                                                       \
    X(Ref<Image>, textureImage, nullptr)                                                                     \
    X(bool, skipKneePads, false)                                                                             \
    X(Ref<StringBuffer>, sb, new StringBuffer(1000))                                                         \
    X(bool, isOptionsChanged, false)                                                                         \
    X(std::int8_t, cloneCawCount, 0)                                                                         \
    X(bool, cloneCheatsUsed, false)                                                                          \
    X(Ref<String>, GAME_FILE_STORE, Config::PROJECT_NAME + newString(u"gf"))                                 \
    X(Ref<String>, GAME_NEW_UNLOCKS_STORE, Config::PROJECT_NAME + newString(u"nu"))
