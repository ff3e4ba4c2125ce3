/*
 * Checks that numbers from JSON values and from text pass only if they are finite, whole where an
 * integer is asked for, and inside the caller's range. A rejected value ends in
 * std::invalid_argument, whose message carries the field name handed in with the value. The same
 * rule is then followed into the value types, whose JSON conversions throw the same exception. The
 * last test covers the preview that keeps quoted JSON short.
 */
#include "engine/core/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(Numbers, JsonIntegersAreWholeAndInRange) {
    EXPECT_EQ(jsonInteger(Json::parse("7"), "n", 0, 10), 7);
    EXPECT_EQ(jsonInteger(Json::parse("-3"), "n", -5, 5), -3);
    // 4.0 is a floating point value to the JSON parser, but it has no fraction and so counts as
    // whole.
    EXPECT_EQ(jsonInteger(Json::parse("4.0"), "n", 0, 10), 4);
    EXPECT_EQ(jsonInt<int>(Json::parse("2147483647"), "n"), std::numeric_limits<int>::max());
    EXPECT_EQ(jsonInt<std::uint32_t>(Json::parse("4294967295"), "n"), 4294967295u);
    // 1e30 and 9.3e18 lie beyond the signed 64-bit limit of about 9.22e18, so the range must be
    // checked before any cast, which would be undefined for them.
    for (const char* bad : {"11", "-1", "1.5", "1e30", "-1e30", "\"3\"", "null", "true", "[1]",
                            "18446744073709551615", "9.3e18"}) {
        EXPECT_THROW(jsonInteger(Json::parse(bad), "n", 0, 10), std::invalid_argument) << bad;
    }
    EXPECT_THROW(jsonInt<int>(Json::parse("2147483648"), "n"), std::invalid_argument);
    EXPECT_THROW(jsonInt<std::uint8_t>(Json::parse("256"), "n"), std::invalid_argument);
}

TEST(Numbers, MessagesNameTheFieldAndTheValue) {
    try {
        jsonInt<int>(Json::parse("2147483648"), "val");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "val must be a whole number from -2147483648 to 2147483647, got 2147483648");
    }
    try {
        parseFloat("nan", "--dt");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "--dt must be a finite number, got 'nan'");
    }
}

TEST(Numbers, JsonFloatsAreFinite) {
    EXPECT_FLOAT_EQ(jsonFloat(Json::parse("0.25"), "f"), 0.25f);
    EXPECT_FLOAT_EQ(jsonFloat(Json::parse("3"), "f"), 3.0f);
    EXPECT_DOUBLE_EQ(jsonDouble(Json::parse("1e300"), "f"), 1e300);
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38; it must throw
    // rather than become infinity.
    EXPECT_THROW(jsonFloat(Json::parse("1e300"), "f"), std::invalid_argument);
    EXPECT_THROW(jsonFloat(Json::parse("\"1\""), "f"), std::invalid_argument);
    // JSON text cannot spell infinity or NaN, so these values are built directly.
    EXPECT_THROW(jsonFloat(Json(std::numeric_limits<double>::infinity()), "f"), std::invalid_argument);
    EXPECT_THROW(jsonFloat(Json(std::numeric_limits<double>::quiet_NaN()), "f"), std::invalid_argument);
}

TEST(Numbers, TextIsReadWhole) {
    EXPECT_EQ(parseInteger("600", "--frames", 0, 1000), 600);
    EXPECT_EQ(parseInteger("-2", "n", -5, 5), -2);
    EXPECT_DOUBLE_EQ(parseDouble("0.0166667", "--dt"), 0.0166667);
    EXPECT_DOUBLE_EQ(parseDouble("-1e-3", "x"), -1e-3);
    // 1001 misses the range by one, and the last entry does not even fit 64 bits. The others hold
    // characters that a lenient reader would skip, or stop at and return what it had.
    for (const char* bad : {"", "2.5", "1e3", " 7", "7 ", "+7", "0x10", "1001", "99999999999999999999"})
        EXPECT_THROW(parseInteger(bad, "n", 0, 1000), std::invalid_argument) << "'" << bad << "'";
    for (const char* bad : {"", "nan", "inf", "-inf", "1e400", "2x", "1,5"})
        EXPECT_THROW(parseDouble(bad, "x"), std::invalid_argument) << "'" << bad << "'";
    EXPECT_FLOAT_EQ(parseFloat("1e30", "x"), 1e30f);
    EXPECT_THROW(parseFloat("1e39", "x"), std::invalid_argument);
}

TEST(Numbers, ValueTypesReadOnlyNumbersTheirFieldsCanHold) {
    EXPECT_EQ(Json::parse("[1, 2, 3]").get<Vector3>(), Vector3(1, 2, 3));
    EXPECT_EQ(Json::parse("\"#FF8000\"").get<Color>().g, 128 / 255.0f);
    EXPECT_EQ(Json::parse("[255, 0, 7]").get<Color32>().b, 7);
    for (const char* bad : {"[1e300, 0, 0]", "[0, -1e39, 0]", "[1, 2]", "[1, \"2\", 3]"})
        EXPECT_THROW(Json::parse(bad).get<Vector3>(), std::invalid_argument) << bad;
    for (const char* bad : {"[256, 0, 0]", "[-1, 0, 0]", "[1.5, 0, 0]", "[1e30, 0, 0]"})
        EXPECT_THROW(Json::parse(bad).get<Color32>(), std::invalid_argument) << bad;
    // "#-10000" has the right length, so only a check of each digit catches the minus sign.
    for (const char* bad : {"\"#GG0000\"", "\"#-10000\"", "\"FF0000\""})
        EXPECT_THROW(Json::parse(bad).get<Color>(), std::invalid_argument) << bad;
    // This is 2^64 - 5. Wrapped to a signed 64-bit integer it would be -5 and pass as inside -10
    // to -1.
    EXPECT_THROW(jsonInteger(Json::parse("18446744073709551611"), "n", -10, -1), std::invalid_argument);
}

TEST(Numbers, MessagesShowLargeValuesShortly) {
    EXPECT_EQ(jsonPreview(Json::parse("[1, 2.5, null]")), "[1,2.5,null]");
    // A list that holds another list is summed up by its outer length, here 2.
    EXPECT_EQ(jsonPreview(Json::parse("[[1], 2]")), "a list of 2 values");
    // 200 characters and their quotes are cut so that the whole preview is exactly 80.
    EXPECT_EQ(jsonPreview(Json(std::string(200, 'x'))).size(), 80u);
}
