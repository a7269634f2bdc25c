#pragma once
// [SECTION] Statics: links, splashes and properties.
// The property table, the browser flow, the get-more-games entry and the splash
// screens, in the order the class initialiser gives them their values: browser texts,
// get-more-games names, then the four splash names. Entry format: StaticLists.h.

#define KROX_STATICS_LINKS(X, RUN)                                                                           \
    X(Array<Array<Ref<String>>>, properties)                                                                 \
    X(std::int32_t, propertiesCount)                                                                         \
    X(Ref<String>, browserUrl, nullptr)                                                                      \
    X(Ref<String>, browserOpenConfirmMsg, nullptr)                                                           \
    X(Ref<String>, browserExitConfirmMsg, nullptr)                                                           \
    X(Ref<String>, browserNoBrowserMsg, nullptr)                                                             \
    X(Ref<String>, browserOpenLaterMsg, nullptr)                                                             \
    X(Ref<String>, browserAfterExitMsg, nullptr)                                                             \
    X(std::int32_t, browserBg)                                                                               \
    X(std::int32_t, browserSessionId)                                                                        \
    X(std::int32_t, browserStatus)                                                                           \
    X(Ref<String>, GMG_SIMPLE_RESOURCE_FILE, u"/get-more-games-simple.txt")                                  \
    X(Ref<String>, GMG_SIMPLE_ENABLED_PROPERTY, u"GetMoreGamesSimpleEnabled")                                \
    X(Ref<String>, GMG_SIMPLE_SET_ENABLED_PROPERTY_VALUE, u"TRUE")                                           \
    X(Ref<String>, GMG_SIMPLE_MENU_ITEM_PROPERTY_PREFIX, u"MenuItem-")                                       \
    X(Ref<String>, GMG_SIMPLE_URL_PROPERTY_PREFIX, u"Url-")                                                  \
    X(Ref<String>, GMG_ADVERT_RESOURCE, u"/gmg-ad.png")                                                      \
    X(bool, gmgSimpleEnabled)                                                                                \
    X(Ref<String>, gmgSimpleMenuItemLabel, nullptr)                                                          \
    X(Ref<String>, gmgSimpleURL, nullptr)                                                                    \
    X(bool, gmgSimpleUseImage)                                                                               \
    X(bool, gmgSimpleLoaded)                                                                                 \
    X(Ref<Image>, simpleAdvert)                                                                              \
    X(std::int32_t, gmgSimpleBrowserSessionId)                                                               \
    X(Ref<String>, ZEB_SPLASH_FILE, u"/splash-zeb.png")                                                      \
    X(Ref<String>, VELMORA_SPLASH_FILE, u"/splash-vel.png")                                                  \
    X(Ref<String>, LICENSOR_SPLASH_FILE, u"/splash-licensor.png")                                            \
    X(Ref<String>, GAME_SPLASH_FILE, u"/splash-game.png")                                                    \
    X(Ref<Image>, splash)                                                                                    \
    X(std::int32_t, splashAlpha)                                                                             \
    X(std::int32_t, splashShift)                                                                             \
    X(bool, splashBlur)
