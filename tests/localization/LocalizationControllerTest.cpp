#include "localization/LocalizationController.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalizationController, DeviceLanguageCodesMapToTheSixteenLanguagesAndEnglishOtherwise) {
    struct Case {
        const char* code;
        Langugaes lang;
    };
    for (Case c :
         {Case{"en", Langugaes::en}, Case{"ru", Langugaes::ru}, Case{"ar", Langugaes::ar},
          Case{"pt-br", Langugaes::pt}, Case{"zh_TW", Langugaes::zh}, Case{"it", Langugaes::it},
          Case{"nl", Langugaes::en}, Case{"", Langugaes::en}, Case{"r", Langugaes::en}}) {
        EXPECT_EQ(LocalizationController::LanguageOf(c.code), c.lang) << c.code;
    }
}

}  // namespace
