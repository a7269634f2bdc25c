// A created wrestler's look: the colours of colour entries, the wrestler filled from
// a slot with its submesh mask and texture pieces, the editor's preview load, and the
// slot a career is played with.
//
// Sections:
//   [SECTION] Colours of colour entries
//   [SECTION] The wrestler from a slot
//   [SECTION] The look
//   [SECTION] The editor's preview and the slot of a career

#include <algorithm>
#include <cstring>

#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using Catalogue = A::Array<A::Array<std::int32_t>>;

// The character id of every created wrestler: the built-in roster is 0-16.
constexpr std::int32_t CREATED_CHARACTER = 17;
// Mask bit 2: the pants leave the knees bare, so the pads' knee piece is drawn.
constexpr std::int32_t KNEES_SHOWN = 1 << 2;

// A look value as a row of its table: negative takes the first row, too large the
// last. The editor offers only rows that exist; a restored slot may hold anything.
std::int32_t clampRow(std::int32_t value, std::int32_t rows) {
    return std::clamp(value, 0, rows - 1);
}
const A::Array<std::int32_t>& rowOf(const Catalogue& catalogue, std::int32_t value) {
    return catalogue[clampRow(value, catalogue->length)];
}

// The colour of a colour entry: shade << 8 | main colour.
std::int32_t entryColor(std::int32_t entry) {
    return A::colorPickerValuesToColor(entry & 0xFF, entry >> 8);
}

// `to` as a copy of `from`, made anew when its length differs.
template <class T> void copyList(A::Array<T>& to, const A::Array<T>& from) {
    if (to == nullptr || to->length != from->length)
        to = A::Array<T>::create(from->length);
    std::memcpy(to->elements, from->elements, sizeof(T) * static_cast<std::size_t>(from->length));
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Colours of colour entries
// ---------------------------------------------------------------------------
// A shade s lies in row s / 5 and column s % 5 of the shade grid. The neutral main
// colour 0 blends, by row, between two end colours that depend on the column, with
// greys in column 4; the hue colours 1-7 are an integer HSV conversion with 256 hue
// units. All divisions truncate, as the grid's painter computes them.

std::int32_t AppZEBKROX::colorPickerValuesToColor(std::int32_t main, std::int32_t shade) {
    const std::int32_t row = shade / 5;
    const std::int32_t column = shade % 5;
    if (main == 0) {
        if (shade == 0)
            return -1; // untinted: the pieces keep their own colours
        const std::int32_t t = 255 * shade / 30;
        if (column == 4)
            return (t - 21) * 0x010101;
        const std::int32_t g = (0xBA00 - column * 0x3278) >> 8;
        const std::int32_t r = (0x2200 + column * 0x3278) >> 8;
        // Each channel from B towards A by t / 256, the quotient floored.
        auto blend = [t](std::int32_t a, std::int32_t b) { return b + (((a - b) * t) >> 8); };
        return blend(r, g) << 16 | blend(g, g) << 8 | blend(0x22, 0xBA);
    }

    const std::int32_t hue = 255 * (main - 1) / 7 + 36 * column / 5;
    const std::int32_t saturation = row <= 2 ? 190 : 100;
    // Values by row: 75, 130, 216, 182, 96, 45.
    std::int32_t value = 2 * (255 * (5 - row) / 6) + 42;
    if (value > 255)
        value = 256 - value % 256;
    if (value <= 49)
        value = 75;
    if (row > 2)
        value -= 30;

    const std::int32_t sector = (6 * hue) >> 8;
    const std::int32_t f = (6 * hue) & 255;
    const std::int32_t p = value * (255 - saturation) / 255;
    const std::int32_t q = value * (255 - (saturation * f >> 8)) / 255;
    const std::int32_t u = value * (255 - (saturation * (255 - f) >> 8)) / 255;
    auto rgb = [](std::int32_t r, std::int32_t g, std::int32_t b) { return r << 16 | g << 8 | b; };
    switch (sector) {
    case 0:
        return rgb(value, u, p);
    case 1:
        return rgb(q, value, p);
    case 2:
        return rgb(p, value, u);
    case 3:
        return rgb(p, q, value);
    case 4:
        return rgb(u, p, value);
    case 5:
        return rgb(value, p, q);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The wrestler from a slot
// ---------------------------------------------------------------------------

void AppZEBKROX::initCawWrestler(Ref<Wrestler> wrestler, std::int32_t slot) {
    if (wrestler->name == nullptr || !wrestler->name->equals(CAW_NAME[slot]))
        wrestler->name = new java::lang::String(CAW_NAME[slot]);
    wrestler->characterIndex = CREATED_CHARACTER;
    wrestler->brand = CAW_BRAND[slot];
    copyList(wrestler->body, CAW_BODY[slot]);
    copyList(wrestler->outfit, CAW_OUTFIT[slot]);
    copyList(wrestler->hair, CAW_HAIR[slot]);
    copyList(wrestler->tattoos, CAW_TATTOO[slot]);
    wrestler->signatureMove = CAW_SIGNATURE_MOVE[slot];
    wrestler->aiProfile = CAW_WRESTLING_STYLE[slot];
    // The player plays with the stored values; an opponent gets (difficulty + 1) / 2
    // of them.
    const std::int32_t scale = wrestler->isPlayer ? 2 : difficultyLevel + 1;
    for (std::int32_t k = 0; k < ATTRIBUTE_COUNT; ++k)
        wrestler->attributes[k] = (CAW_ATTRIBUTES[slot][k] * scale) >> 1;
    createCawCharacter(wrestler);
}

// ---------------------------------------------------------------------------
// [SECTION] The look
// ---------------------------------------------------------------------------
// Each catalogue row is a mask word and the texture pieces of one choice. The rows'
// words together select the model's submeshes; the pieces, tinted, make its texture,
// later pieces over earlier ones.

void AppZEBKROX::createCawCharacter(Ref<Wrestler> wrestler) {
    const Array<std::int16_t>& b = wrestler->body;
    const Array<std::int16_t>& o = wrestler->outfit;
    const Array<std::int16_t>& h = wrestler->hair;
    const Array<std::int8_t>& t = wrestler->tattoos;

    const std::int32_t bodyType = clampRow(b[0], BODY_TYPES->length);
    const std::int32_t face = b[2];
    wrestler->characterValue = bodyType == 0 ? 95 : bodyType == 1 ? 97 : 102;

    // The face takes away the facial-hair submeshes that do not fit it.
    const std::int32_t facialHairMask = FACIAL_HAIR_MASKS[clampRow(face, FACIAL_HAIR_MASKS->length)];
    const struct {
        const Catalogue& catalogue;
        std::int32_t choice;
        std::int32_t maskFilter;
    } rows[] = {
        {FACES, face, -1},
        {SHIRTS, o[0], -1},
        {PANTS, o[2], -1},
        {FOOTWEARS, o[4], -1},
        {MASKS, o[5], -1},
        {PADS, o[6], -1},
        {GLOVES, o[7], -1},
        {HAIRS, h[0], -1},
        {FACIAL_HAIRS, h[2], facialHairMask},
        {TATTOO_LEFT_ARM, t[0], -1},
        {TATTOO_RIGHT_ARM, t[1], -1},
        {TATTOO_BACK, t[2], -1},
        {TATTOO_FRONT, t[3], -1},
    };
    std::int32_t mask = 0;
    std::int32_t pieces = BODY_TYPES[bodyType]->length - 1;
    for (const auto& row : rows) {
        const Array<std::int32_t>& words = rowOf(row.catalogue, row.choice);
        pieces += words->length - 1;
        mask |= words[0] & row.maskFilter;
    }
    Array<std::int32_t> list = Array<std::int32_t>::create(2 * pieces);
    wrestler->texturePieces = list;
    // Taken before the body type's mask, which may clear the bit itself.
    wrestler->skipKneePads = (mask & KNEES_SHOWN) == 0;

    const std::int32_t skin = SKIN_COLORS[clampRow(b[1] & 0xFF, SKIN_COLORS->length)];
    std::int32_t at = 0;
    auto append = [&](const Catalogue& catalogue, std::int32_t choice, std::int32_t tint) {
        at = appendCawTexturePieces(catalogue, clampRow(choice, catalogue->length), list, at, tint);
    };
    append(BODY_TYPES, bodyType, skin);
    append(FACES, face, skin);
    append(TATTOO_LEFT_ARM, t[0], -1);
    append(TATTOO_RIGHT_ARM, t[1], -1);
    append(TATTOO_BACK, t[2], -1);
    append(TATTOO_FRONT, t[3], -1);
    // Footwear under the pants where the pads' knee piece is left out, over them else.
    if (wrestler->skipKneePads)
        append(FOOTWEARS, o[4], -1);
    append(PANTS, o[2], entryColor(o[3]));
    if (!wrestler->skipKneePads)
        append(FOOTWEARS, o[4], -1);
    append(SHIRTS, o[0], entryColor(o[1]));
    append(PADS, o[6], -1);
    append(GLOVES, o[7], -1);
    append(HAIRS, h[0], entryColor(h[1]));
    append(FACIAL_HAIRS, h[2], entryColor(h[3]));
    append(MASKS, o[5], -1);

    // Each body type hides the submeshes that are not its own.
    wrestler->submeshMask = mask & BODY_TYPES[bodyType][0];
}

// ---------------------------------------------------------------------------
// [SECTION] The editor's preview and the slot of a career
// ---------------------------------------------------------------------------

void AppZEBKROX::reuseOrReleaseCharacter1Texture() {
    if (player->texturePieces == nullptr ||
        calculateChecknum(player->texturePieces) != m3gLoadedCharacter1Texture) {
        // Another look: the load builds its texture anew.
        m3gCharacter1Texture = nullptr;
    } else if (m3gCharacter != nullptr && m3gCharacterApp != nullptr) {
        // The texture of this look is held: show it with the look's submeshes.
        m3gCharacterApp->setTexture(0, m3gCharacter1Texture);
        for (std::int32_t i = 0; i < m3gCharacter->getSubmeshCount(); ++i) {
            const bool shown = i + 1 < 32 && (player->submeshMask >> (i + 1) & 1) != 0;
            m3gCharacter->setAppearance(i, shown ? m3gCharacterApp : nullptr);
        }
    }
}

void AppZEBKROX::hook_initLoadCawCharacter() {
    cawCameraY = 100;
    cawCameraDistance = 250;
    cawCameraAngle = 200;
    cawLookAtY = 100;
    initCawWrestler(player, selectedCawIndex);
    reuseOrReleaseCharacter1Texture();
    setProgressBarAdd(loadCharacter1(false));
}

void AppZEBKROX::hook_setCaw() {
    const bool newEntry = selectedWrestlerMenuList == getListItemCount_WrestlerMenuList() - 1;
    if (newEntry && cawCount >= CAW_SLOTS) {
        // The view tables offer the new entry only while a slot is free; a sixth
        // character would be written past the five slots.
        KROX_ASSERT(false, "a new created wrestler with all five slots in use");
        return;
    }
    newCharacter = newEntry;
    if (newEntry) {
        selectedCawIndex = cawCount;
        initCareer();
    } else {
        selectedCawIndex = selectedWrestlerMenuList;
        initAttributes();
        setCawItemLocksFromFame(CAW_FAME[selectedCawIndex], false);
    }
    difficultyLevel = 0;
}

void AppZEBKROX::hook_setFirstNewCaw() {
    newCharacter = true;
    selectedCawIndex = 0;
    initCareer();
    difficultyLevel = 0;
}

} // namespace defaultpkg
