#include "platform/utf8locale.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <langinfo.h>
#include <strings.h>

namespace tess {

namespace {

bool characterTypeIsUtf8()
{
    const char *codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// The name of the UTF-8 character type to use instead of the current one:
// the same language's, else the C locale's under either spelling; empty
// when the system has none of them.
std::string utf8CharacterType()
{
    std::string language = std::setlocale(LC_CTYPE, nullptr);
    language = language.substr(0, language.find_first_of(".@"));
    for (const std::string &name : {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")}) {
        if (std::setlocale(LC_CTYPE, name.c_str()) && characterTypeIsUtf8())
            return name;
    }
    return {};
}

// The categories that LC_ALL sets besides the character type.
constexpr const char *kOtherCategories[] = {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC",
                                            "LC_TIME", "LC_ADDRESS", "LC_IDENTIFICATION", "LC_MEASUREMENT",
                                            "LC_NAME", "LC_PAPER", "LC_TELEPHONE"};

} // namespace

void useUtf8CharacterType()
{
    // A locale the environment names but the system lacks leaves the C
    // library in "C" whatever we add; Qt then reports that itself.
    if (!std::setlocale(LC_ALL, "") || characterTypeIsUtf8())
        return;
    const std::string name = utf8CharacterType();
    if (name.empty())
        return;
    // LC_ALL would outweigh LC_CTYPE: its value moves to each of the
    // other categories, which so keep it.
    if (const char *all = std::getenv("LC_ALL"); all && *all) {
        const std::string value = all;
        for (const char *category : kOtherCategories)
            setenv(category, value.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", name.c_str(), 1);
    std::setlocale(LC_ALL, "");
}

} // namespace tess
