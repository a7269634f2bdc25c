// Resource groups, the progressive loader, custom resources and the groups that
// loading views add to their request.
//
// Sections:
//   [SECTION] Resource-group masks
//   [SECTION] The progressive loader
//   [SECTION] Custom resources
//   [SECTION] Loading-view group selection
//
// A request is a 6-byte mask: the OR of the masks of the groups wanted. Table 8's data
// bytes are the masks in group order, group g at bytes 6g to 6g + 5, whatever columns
// the catalogue gives the table. Every loadable item names its group; it is wanted
// when its group's mask shares a bit with the request.
//
// A load takes at least three calls and one second: state 1 brings the game tables in
// line and counts the custom resources, state 2 lets each kind release what the
// request no longer wants and count what is to come, state 3 loads step by step in
// slices of one main-loop period, high-priority custom resources first and
// low-priority ones last. Nothing happens while a sound plays.

#include <string>

#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t MASK_BYTES = 6;
constexpr std::int32_t MIN_LOAD_MS = 1000;
constexpr std::int32_t EMPTY_LOAD_TOTAL = 100;
constexpr std::int32_t MUSIC_FADE_OUT = 1000;

enum LoaderState : std::int32_t { IDLE = 0, START = 1, PREPARE = 2 };

// The mask bytes of `group` in table 8, or null when the table does not hold it.
// Data never names such a group (the bundle builder refuses it); a checked build
// stops on one, a release build reads it as the empty mask.
const std::int8_t* groupMask(std::int32_t group) {
    if (AppZEBKROX::_dbTables == nullptr || Table::RESOURCE_GROUPS >= AppZEBKROX::_dbTables->length)
        return nullptr;
    const AppZEBKROX::Array<std::int8_t>& masks = AppZEBKROX::_dbTables->elements[Table::RESOURCE_GROUPS];
    if (masks == nullptr)
        return nullptr;
    bool held = group >= 0 && group < masks->length / MASK_BYTES;
    KROX_ASSERT(held, ("resource group " + std::to_string(group) + " is not in the resource-group table (" +
                       std::to_string(masks->length / MASK_BYTES) + " groups)")
                          .c_str());
    return held ? masks->elements + group * MASK_BYTES : nullptr;
}

// ORs `group`'s mask into the request in place.
void addGroup(const AppZEBKROX::Array<std::int8_t>& request, std::int32_t group) {
    if (request == nullptr)
        return;
    const std::int8_t* bytes = groupMask(group);
    if (bytes == nullptr)
        return;
    for (std::int32_t i = 0; i < MASK_BYTES && i < request->length; ++i)
        request->elements[i] = static_cast<std::int8_t>(request->elements[i] | bytes[i]);
}

// Only music loops (the bundle refuses looped effects) and a load fades the music
// out, so nothing can hold the loader's wait for silence for ever.
bool onlyTheMusicLoops() {
    for (std::int32_t i = 0; i < Sound::COUNT; ++i) {
        const AppZEBKROX::Ref<AudioFile>& file = AppZEBKROX::_soundFiles->elements[i];
        if (i == AppZEBKROX::_currentMusic || file == nullptr || !file->_isLooped())
            continue;
        for (AppZEBKROX::Ref<AudioPlayer> p = AppZEBKROX::_soundPlayers[i]; p; p = p->getNextPlayer())
            if (p->isPlaying())
                return false;
    }
    return true;
}

bool customResourceWanted(std::int32_t id) {
    return AppZEBKROX::haveSameGroups(AppZEBKROX::readDatabase(Table::CUSTOM_RESOURCES, id, 0),
                                      AppZEBKROX::_originalGroupsToBeLoaded);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Resource-group masks
// ---------------------------------------------------------------------------

AppZEBKROX::Array<std::int8_t> AppZEBKROX::readResourceGroupFromDatabase(std::int32_t group) {
    auto mask = Array<std::int8_t>::create(MASK_BYTES);
    addGroup(mask, group);
    return mask;
}

bool AppZEBKROX::haveSameGroups(std::int32_t group, Array<std::int8_t> groups) {
    if (groups == nullptr)
        return false;
    const std::int8_t* bytes = groupMask(group);
    if (bytes == nullptr)
        return false;
    for (std::int32_t i = 0; i < MASK_BYTES && i < groups->length; ++i)
        if ((bytes[i] & groups->elements[i]) != 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] The progressive loader
// ---------------------------------------------------------------------------

bool AppZEBKROX::tickLoadingWithAdditionalOutfits(Array<std::int8_t> groups, Array<std::int32_t> outfits) {
    if (_resourceLoadingState == IDLE) {
        KROX_ASSERT(onlyTheMusicLoops(), "a looping sound other than the music plays when a load starts");
        stopMusic(MUSIC_FADE_OUT);
        progressBar[0] = 1;
        progressBar[1] = 0;
        _resourceLoadingState = START;
    }
    _originalGroupsToBeLoaded = Array<std::int8_t>::create(groups->length);
    java::lang::System::arraycopy(groups, 0, _originalGroupsToBeLoaded, 0, groups->length);
    if (!_tickLoader(groups, outfits))
        return false;
    _resourceLoadingState = IDLE;
    _lastTrigger = saveFailed ? Trigger::LOADED_AFTER_FAILED_SAVE : Trigger::LOADED;
    saveFailed = false;
    return true;
}

bool AppZEBKROX::_tickLoader(Array<std::int8_t> groups, Array<std::int32_t> outfits) {
    return _tickLoaderImpl(groups, outfits, true);
}

bool AppZEBKROX::_tickLoaderImpl(Array<std::int8_t> groups, Array<std::int32_t> outfits, bool timeSliced) {
    if (_isAnySoundPlaying())
        return false;
    const std::int64_t now = Clock::getCurrentTime();
    if (_resourceLoadingState == START) {
        _groupsLoadStartTime = now;
        _loadDatabaseTables(groups);
        _prepareCustomResourceLoading();
        std::int32_t n = _customResourcesToLoadCount;
        _customResourcesLoaded = _highPriorityCustomResourcesLoaded = n == 0;
        if (n != 0)
            progressBar[0] = n;
        _resourceLoadingState = PREPARE;
        return false;
    }
    if (_resourceLoadingState == PREPARE) {
        _resourceGroupsToLoadLoader = groups;
        if (outfits != nullptr) {
            if (_additionalOutfitsToLoad == nullptr || _additionalOutfitsToLoad->length != outfits->length)
                _additionalOutfitsToLoad = Array<std::int32_t>::create(outfits->length);
            java::lang::System::arraycopy(outfits, 0, _additionalOutfitsToLoad, 0, outfits->length);
        } else {
            _additionalOutfitsToLoad = nullptr;
        }
        if (_customResourcesLoaded)
            progressBar[0] = 0;
        std::int32_t o = _prepareOutfitResourceLoading();
        _outfitsLoaded = o == 0;
        std::int32_t s = _prepareSoundResourceLoading();
        _soundsLoaded = s == 0;
        std::int32_t t = _prepareStringResourceLoading();
        _stringsLoaded = t == 0;
        progressBar[0] += o + s + t;
        if (progressBar[0] == 0)
            progressBar[0] = EMPTY_LOAD_TOTAL;
        _resourceLoadingState = PREPARE + 1;
        return false;
    }
    if (_stringsLoaded && _outfitsLoaded && _soundsLoaded && _customResourcesLoaded) {
        const std::int64_t elapsed = now - _groupsLoadStartTime;
        if (progressBar[1] < progressBar[0]) {
            progressBar[1] += static_cast<std::int32_t>(elapsed / 10);
            return false;
        }
        return elapsed >= MIN_LOAD_MS;
    }
    if (!timeSliced) {
        _loadNextResource();
        return false;
    }
    // A step that starts inside the slice runs to its end.
    while (_loadNextResource() && Clock::getCurrentTime() - now < tickInterval) {
    }
    return false;
}

bool AppZEBKROX::_loadNextResource() {
    if (!_highPriorityCustomResourcesLoaded) {
        _highPriorityCustomResourcesLoaded = _loadNextCustomResource(true);
        if (_customResourcesToLoadCount == 0)
            _customResourcesLoaded = true;
    } else if (!_outfitsLoaded) {
        _outfitsLoaded = _loadNextImage();
    } else if (!_soundsLoaded) {
        _openSoundDataStreamIfNeeded();
        _soundsLoaded = _loadNextSound();
    } else if (!_stringsLoaded) {
        _openStringDataStreamIfNeeded();
        _stringsLoaded = _loadNextString();
    } else if (!_customResourcesLoaded) {
        _customResourcesLoaded = _loadNextCustomResource(false);
    } else {
        return false;
    }
    return true;
}

void AppZEBKROX::runThread_ResourceLoader() {}

// ---------------------------------------------------------------------------
// [SECTION] Custom resources
// ---------------------------------------------------------------------------

bool AppZEBKROX::isHighPriorityCustomResource(std::int32_t id) {
    return CustomResource::isHighPriority(id);
}

void AppZEBKROX::_prepareCustomResourceLoading() {
    for (std::int32_t id = 0; id < CustomResource::COUNT; ++id) {
        Instance->_unloadCustomResource(id);
        if (customResourceWanted(id))
            ++_customResourcesToLoadCount;
    }
}

bool AppZEBKROX::_loadNextCustomResource(bool highPriority) {
    for (std::int32_t id = _customResourceIterator; id <= CustomResource::LAST; ++id) {
        _customResourceIterator = id;
        if (!customResourceWanted(id))
            continue;
        bool handled = highPriority ? Instance->_loadHighPriorityCustomResource(id)
                                    : Instance->_loadLowPriorityCustomResource(id);
        // Without an action of either priority the count would never reach 0.
        KROX_ASSERT(handled || highPriority || isHighPriorityCustomResource(id),
                    ("custom resource " + std::to_string(id) + " has no action").c_str());
        if (_forceCustomResourceReload) {
            // A multi-step action: the same id runs again on the next step.
            _forceCustomResourceReload = false;
            break;
        }
        if (handled) {
            progressBar[1] += 1;
            _customResourceIterator += 1;
            _customResourcesToLoadCount -= 1;
            break;
        }
    }
    if ((highPriority && _customResourceIterator == CustomResource::LAST) ||
        _customResourcesToLoadCount == 0) {
        _customResourceIterator = 0;
        return true;
    }
    return false;
}

bool AppZEBKROX::_loadLowPriorityCustomResource(std::int32_t id) {
    switch (id) {
    case CustomResource::STORE_OPTIONS:
        execute_storeOptions();
        return true;
    case CustomResource::RESTORE_OPTIONS:
        execute_restoreOptions();
        return true;
    case CustomResource::STORE_GAME:
        execute_storeGame();
        return true;
    case CustomResource::RESTART_GAME:
        execute_restartGame();
        return true;
    case CustomResource::RESTORE_GAME:
        execute_restoreGame();
        return true;
    case CustomResource::RESET_GAME:
        execute_resetGame();
        return true;
    case CustomResource::LOAD_OUTRO_SPLASH:
        execute_loadOutroSplash();
        return true;
    case CustomResource::STORE_GAME_WITH_OPTIONS:
        execute_storeGameWithOptions();
        return true;
    case CustomResource::STORE_NEW_UNLOCKS:
        execute_storeNewUnlocks();
        return true;
    case CustomResource::RESTORE_NEW_UNLOCKS:
        execute_restoreNewUnlocks();
        return true;
    case CustomResource::GMG_INIT:
        initGetMoreGamesSimple();
        return true;
    case CustomResource::GMG_ADVERT:
        loadGetMoreGamesSimpleResources();
        return true;
    case CustomResource::RESERVED:
        return true;
    default:
        return false;
    }
}

bool AppZEBKROX::_loadHighPriorityCustomResource(std::int32_t id) {
    switch (id) {
    case CustomResource::UNLOAD_ENGINE:
        execute_unloadEngine();
        return true;
    case CustomResource::UNLOAD_STAGE:
        execute_unloadStage();
        return true;
    case CustomResource::UNLOAD_CHARACTER1:
        execute_unloadCharacter1();
        return true;
    case CustomResource::UNLOAD_CHARACTER2:
        execute_unloadCharacter2();
        return true;
    case CustomResource::LOAD_ENGINE:
        execute_loadEngine();
        return true;
    case CustomResource::LOAD_STAGE:
        execute_loadStage();
        return true;
    case CustomResource::LOAD_CHARACTER1:
        execute_loadCharacter1();
        return true;
    case CustomResource::LOAD_CHARACTER2:
        execute_loadCharacter2();
        return true;
    case CustomResource::CHANGE_LANGUAGE:
        execute_changeLanguage();
        return true;
    default:
        return false;
    }
}

void AppZEBKROX::_unloadCustomResource(std::int32_t id) {
    if (id != CustomResource::GMG_ADVERT || !gmgSimpleLoaded)
        return;
    if (gmgSimpleUseImage) {
        simpleAdvert = nullptr;
        java::lang::System::gc();
    }
    gmgSimpleLoaded = false;
}

// The 3D models are released with the match, not by these ids.
void AppZEBKROX::execute_unloadEngine() {}
void AppZEBKROX::execute_unloadStage() {}
void AppZEBKROX::execute_unloadCharacter1() {}
void AppZEBKROX::execute_unloadCharacter2() {}

// ---------------------------------------------------------------------------
// [SECTION] Loading-view group selection
// ---------------------------------------------------------------------------

AppZEBKROX::Array<std::int8_t> AppZEBKROX::callbackGroups(Array<std::int8_t> groups) {
    switch (_currentView) {
    case View::OpenGame:
        return Instance->loader_groupsForOpenGame(groups);
    case View::LoadGame:
        return Instance->loader_groupsForLoadGame(groups);
    default:
        return groups;
    }
}

AppZEBKROX::Array<std::int8_t> AppZEBKROX::combineTutorials(Array<std::int8_t> groups) {
    switch (matchRules) {
    case MatchRule::TUTORIAL_1:
        addGroup(groups, Group::TUTORIAL1);
        if (Instance->hook_isCareerMode())
            addGroup(groups, Group::TUTORIAL2);
        break;
    case MatchRule::TUTORIAL_2:
        addGroup(groups, Group::TUTORIAL2);
        break;
    case MatchRule::TUTORIAL_3:
        addGroup(groups, Group::TUTORIAL3);
        break;
    default:
        break;
    }
    return groups;
}

AppZEBKROX::Array<std::int8_t> AppZEBKROX::loader_groupsForLoadGame(Array<std::int8_t> groups) {
    addGroup(groups, Group::MATCH);
    groups = combineTutorials(groups);
    if (!hook_isCareerMode())
        return groups;
    if (currentCutScene >= CutScene::CAREER_OPENING && currentCutScene <= CutScene::SPECIAL_MATCH_AFTER)
        addGroup(groups, Group::CUT_SCENES1);
    else if (currentCutScene >= CutScene::BRAND_CHOICE && currentCutScene <= CutScene::AUTUMN_FIRST_MATCH)
        addGroup(groups, Group::CUT_SCENES2);
    else if (currentCutScene >= CutScene::AUTUMN_TITLE_INTRO &&
             currentCutScene <= CutScene::WINTER_TITLE_LOST)
        addGroup(groups, Group::CUT_SCENES3);
    return groups;
}

AppZEBKROX::Array<std::int8_t> AppZEBKROX::loader_groupsForOpenGame(Array<std::int8_t> groups) {
    groups = combineTutorials(groups);
    if (!hook_isCareerMode())
        return groups;
    switch (currentCutScene) {
    case CutScene::SPECIAL_MATCH_AFTER:
    case CutScene::TUTORIAL_1:
    case CutScene::TUTORIAL_2:
        addGroup(groups, Group::CUT_SCENES1);
        break;
    case CutScene::SUMMER_TITLE_BEFORE:
    case CutScene::TUTORIAL_3:
        addGroup(groups, Group::CUT_SCENES2);
        break;
    case CutScene::AUTUMN_TITLE_BEFORE:
        addGroup(groups, Group::CUT_SCENES3);
        break;
    case CutScene::WINTER_TITLE_BEFORE:
        addGroup(groups, Group::CUT_SCENES3);
        addGroup(groups, Group::CUT_SCENE26);
        break;
    default:
        break;
    }
    return groups;
}

AppZEBKROX::Array<std::int8_t> AppZEBKROX::loader_groupsForLoadGameAfterIntro(Array<std::int8_t> groups) {
    return loader_groupsForLoadGame(groups);
}

} // namespace defaultpkg
