/*
 * Compares SHA-256 and HMAC results, turned into hex, with published values, then puts password
 * records through a make-and-verify cycle. A record made from a password must accept that password
 * alone, and text that is not a well-formed record must be refused rather than matched.
 */
#include "platform/backend/PasswordHash.h"
#include "platform/backend/Sha256.h"

#include <gtest/gtest.h>

TEST(Sha256Test, MatchesPublishedVectors) {
  struct Case {
    std::string input, hex;
  };
  for (const Case& c : {
           // The 56-byte text leaves no room in its 64-byte block for the 0x80 marker and the
           // 8-byte length, so padding spills into a second block. The million letters run the
           // block loop many times.
           Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
           Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
           Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
           Case{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
       })
    EXPECT_EQ(Sha256::ToHex(Sha256::Hash(c.input)), c.hex) << c.input.substr(0, 20);
  // HMAC, RFC 4231 case 2.
  EXPECT_EQ(Sha256::ToHex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(PasswordHashTest, SaltedRecordsVerifyOnlyTheirPasswordAndMalformedOnesNever) {
  std::string a = PasswordHash::Make("correct horse", 20);
  std::string b = PasswordHash::Make("correct horse", 20);
  EXPECT_NE(a, b) << "each record has its own salt";
  EXPECT_EQ(a.find("correct horse"), std::string::npos);
  EXPECT_TRUE(PasswordHash::Verify("correct horse", a));
  EXPECT_FALSE(PasswordHash::Verify("correct horsf", a));
  // Each entry breaks another part: missing fields, a number that is not one, a number above 32
  // bits, salt text that is not hex, another scheme name, a zero count.
  for (const std::string bad : {"", "pbkdf2-sha256$", "pbkdf2-sha256$x$00$00", "pbkdf2-sha256$99999999999$00$00",
                                "pbkdf2-sha256$20$zz$00", "md5$1$00$00", "pbkdf2-sha256$0$00$00"})
    EXPECT_FALSE(PasswordHash::Verify("correct horse", bad)) << bad;
}
