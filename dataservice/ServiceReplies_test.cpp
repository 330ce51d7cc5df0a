/*
 * Gives the parsers literal replies and compares the rows they return, or the exact text of the
 * error they throw. Good replies cover each record kind, both line ends and the meaning of each
 * field by its place. Bad replies stand in one table with their messages, so a changed wording or
 * a changed order of the checks in the parsers shows up here. Dates, the size index and the
 * new-data answer have their own cases.
 */
#include "dataservice/ServiceReplies.h"

#include <gtest/gtest.h>

#include "testsupport/ErrorOf.h"

namespace orva::dataservice {
namespace {

// One good reply for each kind with a count line, apart from the contract terms, which have their
// own test.
TEST(ServiceRepliesTest, ReadsEveryKindOfRecord) {
    // The first two lines end in CR LF and the last in LF alone; both are accepted in one reply.
    // The second record's stamp and date differ, and its prices and volumes hold unusual values.
    const auto futures = ParseFuturesReply(
        "2\r\n"
        "2012H,20120103,20120103,650.25,655.5,648,654.75,112356,286718\r\n"
        "2012K,20120104,20120315,20120301,0,0,0,-666,-1\n");
    ASSERT_EQ(futures.size(), 2u);
    EXPECT_EQ(futures[0].code, "2012H");
    EXPECT_EQ(futures[0].stamp, 20120103);
    EXPECT_EQ(futures[0].date, 20120103);
    EXPECT_EQ(futures[0].high, 655.5f);
    EXPECT_EQ(futures[0].openInterest, 286718.0f);
    // Negative volumes are kept as they come: Real checks that a value is finite and fits a float,
    // not its sign.
    EXPECT_EQ(futures[1].volume, -666.0f);
    // Above 2^24 floats step by 2, so 20120301 has no exact float. The parsed value and the
    // literal both round to 20120300 and so compare equal.
    EXPECT_EQ(futures[1].open, 20120301.0f);

    const auto options = ParseOptionsReply("1\n2026H,20251230,340,P,20251230,7.625\n");
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].type, 'P');
    EXPECT_EQ(options[0].strike, 340.0f);
    EXPECT_EQ(options[0].premium, 7.625f);

    const auto cot = ParseCotReply("1\n20251230,20251230,1,2,3,4,5,6,7,8,9,10,11,12,13,14,-15\n");
    ASSERT_EQ(cot.size(), 1u);
    EXPECT_EQ(cot[0].values[0], 20251230);
    // The last of the 17 fields lands in the last of the 16 values, and COT numbers may be
    // negative.
    EXPECT_EQ(cot[0].values[15], -15);

    const auto rates = ParseRatesReply("1\n867,20251229,0.043299999088048935\n");
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].stamp, 867u);
    EXPECT_EQ(rates[0].rate, 0.0433f);  // the float nearest the text

    // A count of 0 is a valid reply without records, unlike an empty body, which throws.
    EXPECT_TRUE(ParseFuturesReply("0\n").empty());
    const auto list = ParseSymbolListReply("2\n1134,3\n1135,1\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 1134);
    EXPECT_EQ(list[0].revision, 3);
}

// The numbers and texts differ from field to field, so two fields exchanged in ParseSpecReply
// would fail here.
TEST(ServiceRepliesTest, ReadsTheTwentyFourFieldsOfASymbol) {
    const auto symbols = ParseSpecReply(
        "KEY GOOD!\r\n1\r\n"
        "@W,Wheat%2C CBOT (Electronic),CBOT,GRAINS,5000,Bushels,50,cents/bu,0.25,2200,2000,3,1135,note,aux,30600,"
        "48000,10,0.125,6,s1,s2,extra,12\r\n");
    ASSERT_EQ(symbols.size(), 1u);
    const auto& t = symbols[0];
    EXPECT_EQ(t.code, "@W");
    // "%2C" in the reply became a comma inside the name and did not split the record into 25
    // fields.
    EXPECT_EQ(t.name, "Wheat, CBOT (Electronic)");
    EXPECT_EQ(t.exchange, "CBOT");
    EXPECT_EQ(t.group, "GRAINS");
    EXPECT_EQ(t.contractSize, 5000.0f);
    EXPECT_EQ(t.units, "Bushels");
    EXPECT_EQ(t.pointValue, 50.0f);
    EXPECT_EQ(t.ticUnits, "cents/bu");
    EXPECT_EQ(t.tickSize, 0.25f);
    EXPECT_EQ(t.initialMargin, 2200.0f);
    EXPECT_EQ(t.maintenanceMargin, 2000.0f);
    EXPECT_EQ(t.specRevision, 3);
    EXPECT_EQ(t.id, 1135);
    EXPECT_EQ(t.comment, "");  // the service's note is not kept
    EXPECT_EQ(t.auxText, "aux");
    EXPECT_EQ(t.marketOpen, 30600);
    EXPECT_EQ(t.marketClose, 48000);
    EXPECT_EQ(t.optionsStrikeInterval, 10.0f);
    EXPECT_EQ(t.optionsMinMove, 0.125f);
    EXPECT_EQ(t.strikesAboveBelow, 6);
    EXPECT_EQ(t.spareText1, "s1");
    EXPECT_EQ(t.spareText2, "s2");
    EXPECT_EQ(t.extraText, "extra");
    EXPECT_EQ(t.familyNumber, 12);
}

// One row of the table: a reply, the parser it goes to and the full message expected.
struct BadReplyCase {
    const char* name;
    // A plain function pointer has one return type, so parsers of other rows need the wrappers
    // below to fit it.
    std::vector<FuturesReplyRow> (*parse)(std::string_view);
    const char* body;
    const char* error;
};

// Drops the symbols; the cases that use it look only at the error thrown on the way.
std::vector<FuturesReplyRow> ParseSpecAsFutures(std::string_view body) {
    ParseSpecReply(body);
    return {};
}
// Gives the options parser the signature the table needs.
std::vector<FuturesReplyRow> ParseOptionsAsFutures(std::string_view body) {
    ParseOptionsReply(body);
    return {};
}
// The same for the COT parser.
std::vector<FuturesReplyRow> ParseCotAsFutures(std::string_view body) {
    ParseCotReply(body);
    return {};
}


// Each reply breaks a rule, and many cases depend on which check comes first. "Cut off mid-line"
// has the two lines it announces, and "cut off in a number" has nine readable fields, so the
// missing line end alone gives them away.
TEST(ServiceRepliesTest, RefusesAMalformedReplyWhole) {
    // In the long error word, "NO SUCH SYMBOL " takes 15 bytes and each accented letter two. The
    // limit of 80 falls inside the 33rd letter, so 32 are kept and the quoted text is 79 bytes
    // long.
    const BadReplyCase cases[] = {
        {"fewer records than announced", ParseFuturesReply, "2\n2012H,1,20120103,1,2,0.5,1.5,10,20\n",
         "the reply holds 1 records, not the 2 it announces (cut off?)"},
        {"cut off mid-line", ParseFuturesReply, "2\n2012H,1,20120103,1,2,0.5,1.5,10,20\n2012H,1,20120103,1,2,0.5",
         "the reply was cut off (its last line has no line end)"},
        {"cut off in a number", ParseFuturesReply, "1\n2012H,1,20120103,1,2,0.5,1.5,10,2",
         "the reply was cut off (its last line has no line end)"},
        {"more records than announced", ParseFuturesReply, "0\n2012H,1,20120103,1,2,0.5,1.5,10,20\n",
         "the reply holds 1 records, not the 0 it announces (cut off?)"},
        {"error word", ParseFuturesReply, "NO SUCH SYMBOL\n", "the data service answered \"NO SUCH SYMBOL\""},
        {"refused key", ParseFuturesReply, "KEY BAD!\n", "The data service did not accept the account key."},
        // Bytes that are no text are told, never put into the message.
        {"random bytes", ParseFuturesReply, "\x8b\x1f\xd3\x9c{\x7f\x01\xfe\n",
         "the data service answered with bytes that are not text"},
        {"malformed UTF-8", ParseFuturesReply, "NO SUCH \xc3(\n", "the data service answered with bytes that are not text"},
        {"a control character", ParseFuturesReply, "NO\x1b[2J SUCH\n", "the data service answered with bytes that are not text"},
        {"long error word cut between characters", ParseFuturesReply,
         "NO SUCH SYMBOL \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n",
         "the data service answered \"NO SUCH SYMBOL \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\""},
        {"empty reply", ParseFuturesReply, "", "the reply is empty"},
        {"too few fields", ParseFuturesReply, "1\n2012H,1,20120103,1,2\n", "record 1: has 5 fields, not 9"},
        {"month letter unknown", ParseFuturesReply, "1\n2012A,1,20120103,1,2,0.5,1.5,10,20\n",
         "record 1, field 1: \"2012A\" is not a contract month"},
        {"date that is no day", ParseFuturesReply, "1\n2012H,1,20120230,1,2,0.5,1.5,10,20\n",
         "record 1, field 3: 20120230 is not a date"},
        {"negative stamp", ParseFuturesReply, "1\n2012H,-1,20120103,1,2,0.5,1.5,10,20\n",
         "record 1, field 2: -1 is out of range"},
        {"price not a number", ParseFuturesReply, "1\n2012H,1,20120103,1,x,0.5,1.5,10,20\n",
         "record 1, field 5: \"x\" is not a number"},
        {"price not finite", ParseFuturesReply, "1\n2012H,1,20120103,1,nan,0.5,1.5,10,20\n",
         "record 1, field 5: nan is out of range"},
        {"price beyond a float", ParseFuturesReply, "1\n2012H,1,20120103,1,1e39,0.5,1.5,10,20\n",
         "record 1, field 5: 1e39 is out of range"},
        {"second record bad", ParseFuturesReply,
         "2\n2012H,1,20120103,1,2,0.5,1.5,10,20\n2012H,1,20120103,1,2,0.5,1.5,10\n", "record 2: has 8 fields, not 9"},
        {"option type", ParseOptionsAsFutures, "1\n2026H,1,340,X,20251230,7.625\n",
         "record 1, field 4: the option type is not C or P"},
        {"COT count beyond int32", ParseCotAsFutures,
         "1\n1,20251230,1,2,3,4,5,6,7,8,9,10,11,12,13,14,2147483648\n", "record 1, field 17: 2147483648 is out of range"},
        {"contract terms: refused key", ParseSpecAsFutures, "KEY BAD!\n", "The data service did not accept the account key."},
        {"contract terms: no status line", ParseSpecAsFutures, "1\n@C,Corn\n", "the data service answered \"1\""},
        {"symbol without a code", ParseSpecAsFutures,
         "KEY GOOD!\n1\n,Corn,CBOT,GRAINS,5000,Bushels,50,c,0.25,1,1,1,1134,,,1,1,10,0.125,6,,,,11\n",
         "record 1, field 1: the symbol has no code"},
        {"id zero", ParseSpecAsFutures,
         "KEY GOOD!\n1\n@C,Corn,CBOT,GRAINS,5000,Bushels,50,c,0.25,1,1,1,0,,,1,1,10,0.125,6,,,,11\n",
         "record 1, field 13: 0 is out of range"},
        {"broken escape", ParseSpecAsFutures,
         "KEY GOOD!\n1\n@C,Corn%2,CBOT,GRAINS,5000,Bushels,50,c,0.25,1,1,1,1134,,,1,1,10,0.125,6,,,,11\n",
         "record 1, field 2: a \"%\" without two hex digits"},
    };
    for (const auto& c : cases) {
        // The name and the reply are printed on a failure, since all cases share this one line.
        EXPECT_EQ(orva::test::ErrorOf([&] { c.parse(c.body); }), c.error) << c.name << "\nreply: " << c.body;
    }
    const std::string longLine(kMaxReplyLine + 1, '1');
    EXPECT_EQ(orva::test::ErrorOf([&] { ParseFuturesReply("1\n" + longLine + "\n"); }),
              "line 2 of the reply is longer than 4096 characters");
}

TEST(ServiceRepliesTest, KeepsOnlyTheDataSizeLinesOfTheIndex) {
    // The "<html>" and "note|1" lines are dropped, the CR goes, and the last line gets the line
    // feed it lacked.
    EXPECT_EQ(HistoryIndexText("<html>\r\n1134.fut|504848\r\n1134.opt|386416\nnote|1\n1134.cot|55576"),
              "1134.fut|504848\n1134.opt|386416\n1134.cot|55576\n");
    // Without a single size line the reader must throw; an empty text returned here would look
    // like a valid empty list.
    for (const char* garbage : {"", "<html><body>Service closed</body></html>\n", "0\n"})
        EXPECT_EQ(orva::test::ErrorOf([&] { HistoryIndexText(garbage); }), "the reply lists no data sizes")
            << garbage;
}

TEST(ServiceRepliesTest, NewDataAnswerIsOneOrZero) {
    // Either line end is accepted after the digit.
    EXPECT_TRUE(ParseNewDataReply("1\n"));
    EXPECT_FALSE(ParseNewDataReply("0\r\n"));
    EXPECT_EQ(orva::test::ErrorOf([] { ParseNewDataReply("yes\n"); }), "the new-data reply is neither 0 nor 1");
}

TEST(ServiceRepliesTest, ServiceDates) {
    // Pairs of a date and whether it is valid: 29 February in leap years and others, with the
    // century rule for 2100 and 2000, then month 13, day 0, and the days just outside the years
    // 1900 to 2199.
    const std::pair<std::int64_t, bool> cases[] = {{20120229, true},  {20110229, false}, {21000229, false},
                                                   {20000229, true},  {20121231, true},  {20121301, false},
                                                   {20120100, false}, {18991231, false}, {22000101, false}};
    for (const auto& [date, valid] : cases) EXPECT_EQ(IsServiceDate(date), valid) << date;
}

}  // namespace
}  // namespace orva::dataservice
