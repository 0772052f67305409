/*
 * Answers whether a face is installed: its CP932 name is converted to UTF-8, fontconfig lists the
 * fonts of that family, and every fontconfig object made is destroyed before returning.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/text.h"

namespace Platform {

bool IsFaceInstalled(const std::string& face) {
    const auto family = Cp932ToUtf8(face);
    if (!family || family->empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family->c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null configuration means fontconfig's current one; only the family is requested, since
    // only the count of matches is used.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool installed = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

}  // namespace Platform
