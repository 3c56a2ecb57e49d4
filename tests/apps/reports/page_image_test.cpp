// The page image and the printer codes: printed lines, attribute nodes,
// QKPRINT.DEF read (and written by qkfile), the codes sent.
#include "tests/apps/reports/band_fixture.h"
#include "base/video.h"
#include "base/windows.h"
#include "platform/video.h"
#include "tools/qkfile/printer_source.h"

namespace {

std::vector<uint8_t> record(const std::string& letter, const std::string& on, const std::string& off) {
    std::vector<uint8_t> r(RPT_CODE_RECORD, 0);
    EXPECT_TRUE(rpt_encode_code_record(letter, on, off, r.data()));
    return r;
}

TEST_F(BandTest, PrintedLinesKeepLeadingAndLoseTrailingBlanks) {
    rpt_page_length = 3;
    use_def();
    *rpt_page_text(1) = "   indented" + std::string(29, ' ');
    // Line 2 stays all blank; line 3 has a CR and a BEL inside and a form
    // feed at the end: blanks on the printer, cut with the others.
    *rpt_page_text(3) = std::string("a\rb\x07") + "\x0C" + std::string(35, ' ');
    rpt_print_page();
    EXPECT_EQ(printed(), "   indented\r\n\r\na b\r\n");
    // The page is cleared for the next.
    EXPECT_EQ(page_line(1), "");
}

TEST_F(BandTest, AttributeNodesSwitchCodesAtTheirColumns) {
    rpt_codes = {{"B", "<B>", "</B>"}, {"U", "<U>", "</U>"}};
    rpt_page_length = 1;
    use_def();
    *rpt_page_text(1) = "plain bold under" + std::string(24, ' ');
    rpt_current_line = 1;
    rpt_add_attr("", "B", 7);
    rpt_add_attr("B", "U", 12);
    rpt_add_attr("U", "", RPT_END_OF_LINE);
    rpt_print_page();
    EXPECT_EQ(printed(), "plain <B>bold </B><U>under                        </U>\r\n");
}

TEST_F(BandTest, NodesOfOneColumnKeepTheirOrder) {
    rpt_page_length = 1;
    use_def();
    rpt_current_line = 1;
    rpt_add_attr("", "A", 5);
    rpt_add_attr("", "B", 5);  // in front of the nodes not below its column
    rpt_add_attr("", "E", 5);  // two nodes, the first of its column: after that one
    rpt_add_attr("", "C", 3);  // in front
    rpt_add_attr("", "D", 5);  // in front of the first node of column 5
    std::string order;
    for (const rpt_attr_node& n : rpt_page[1].attrs) order += n.on;
    EXPECT_EQ(order, "CDBEA");
}

TEST_F(BandTest, CodesAreNotSentToTheScreenOrADisk) {
    rpt_codes = {{"B", "<B>", "</B>"}};
    for (const char* device : {"CON", "DSK"}) {
        std::snprintf(rpt_device, sizeof rpt_device, "%s", device);
        EXPECT_EQ(rpt_printer_code(RPT_CODE_ON, 'B'), "") << device;
    }
    std::snprintf(rpt_device, sizeof rpt_device, "LPT2");
    EXPECT_EQ(rpt_printer_code(RPT_CODE_ON, 'B'), "<B>");
    EXPECT_EQ(rpt_printer_code(RPT_CODE_OFF, 'B'), "</B>");
    EXPECT_EQ(rpt_printer_code(RPT_CODE_OFF, 'X'), "");
}

TEST_F(BandTest, OpeningAndClosingCodesSendTheirOffSequences) {
    def.opening_codes = "B U";
    def.closing_codes = "U";
    use_def();
    rpt_codes = {{"B", "<B>", "</B>"}, {"U", "<U>", "</U>"}};
    rpt_send_opening_codes();
    rpt_send_closing_codes();
    EXPECT_EQ(printed(), "</B></U></U>");
}

struct code_case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<rpt_code_node> codes;
};

TEST(PrinterCodes, RecordsAsRead) {
    std::vector<uint8_t> blanks = record("B", "\x1B" "E  ", "   ");
    std::vector<uint8_t> twice = record("B", "one", "");
    const std::vector<uint8_t> second = record("B", "two", "");
    twice.insert(twice.end(), second.begin(), second.end());
    // Length bytes larger than their fields: held to the field.
    std::vector<uint8_t> wild(RPT_CODE_RECORD, 'x');
    wild[0] = 5;
    wild[2] = 200;
    wild[53] = 255;
    // A record cut short at the end of the file: what is there.
    std::vector<uint8_t> cut = record("C", "abc", "def");
    cut.resize(5);
    const code_case cases[] = {
        {"blanks cut, a sequence of blanks empty", blanks, {{"B", "\x1B" "E", ""}}},
        {"a letter twice: both kept in file order", twice, {{"B", "one", ""}, {"B", "two", ""}}},
        {"lengths clamped", wild, {{"x", std::string(50, 'x'), std::string(50, 'x')}}},
        {"a cut record", cut, {{"C", "ab", ""}}},
        {"nothing", {}, {}},
    };
    for (const code_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<rpt_code_node> got = rpt_decode_code_file(c.bytes);
        ASSERT_EQ(got.size(), c.codes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].letter, c.codes[i].letter);
            EXPECT_EQ(got[i].on, c.codes[i].on);
            EXPECT_EQ(got[i].off, c.codes[i].off);
        }
    }
    std::vector<uint8_t> too_long(RPT_CODE_RECORD);
    EXPECT_FALSE(rpt_encode_code_record("BB", "", "", too_long.data()));
    EXPECT_FALSE(rpt_encode_code_record("B", std::string(51, 'x'), "", too_long.data()));
}

TEST_F(BandTest, TheFirstRecordOfALetterWinsAndTheFileIsFoundInTheCurrentDirectory) {
    std::vector<uint8_t> file = record("B", "first", "");
    const std::vector<uint8_t> again = record("B", "second", "");
    file.insert(file.end(), again.begin(), again.end());
    write_bytes("QKPRINT.DEF", file);
    rpt_load_printer_codes();
    ASSERT_EQ(rpt_codes.size(), 2u);
    EXPECT_EQ(rpt_printer_code(RPT_CODE_ON, 'B'), "first");
    std::filesystem::remove(root + "/QKPRINT.DEF");
    rpt_load_printer_codes();
    EXPECT_TRUE(rpt_codes.empty());
}

TEST(PrinterSource, BuildsRecordsAndDumpsThemBack) {
    const std::string source =
        "printer-codes\n# bold and underline\ncode \"B\" \"\\x1BE\" \"\\x1BF\"\ncode \"U\" \"\\x1B-1\" \"\\x1B-0\"\n";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(qkf_build_printer(source, &bytes, &error)) << error;
    std::vector<uint8_t> expected = record("B", "\x1B" "E", "\x1B" "F");
    const std::vector<uint8_t> u = record("U", "\x1B-1", "\x1B-0");
    expected.insert(expected.end(), u.begin(), u.end());
    EXPECT_EQ(bytes, expected);
    std::string dumped;
    ASSERT_TRUE(qkf_dump_printer(bytes, &dumped, &error));
    std::vector<uint8_t> again;
    ASSERT_TRUE(qkf_build_printer(dumped, &again, &error)) << error;
    EXPECT_EQ(again, bytes);

    struct refusal {
        const char* line;
        const char* says;
    };
    for (const refusal& r : {refusal{"code \"BB\" \"\" \"\"", "one character"},
                             refusal{"code \"B\" \"x \" \"\"", "blank"},
                             refusal{"code \"B\" \"\" \"\"\ncode \"B\" \"\" \"\"", "twice"},
                             refusal{"code \"B\" \"\"", "the form"}}) {
        SCOPED_TRACE(r.line);
        EXPECT_FALSE(qkf_build_printer(std::string("printer-codes\n") + r.line + "\n", &bytes, &error));
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The alignment test: the first page is printed and asked about until the
// answer is Y, then printed as every page is; later pages are not asked
// about.
TEST_F(BandTest, TheAlignmentTestAsksOnlyAboutTheFirstPage) {
    // The question's box needs a screen: the platform's own.
    vid_setup_state(3, 80, 25, bios_screen_memory(), 0);
    win_setup_stack();
    def.alignment_test = true;
    rpt_page_length = 1;
    use_def();
    for (char key : std::string("\bN\r\bY\r")) test_keys::queue().push_back(uint8_t(key));
    *rpt_page_text(1) = "page one" + std::string(32, ' ');
    rpt_print_page();
    EXPECT_TRUE(test_keys::queue().empty());
    *rpt_page_text(1) = "page two" + std::string(32, ' ');
    rpt_print_page();
    EXPECT_EQ(printed(), "page one\r\npage one\r\npage one\r\npage two\r\n");
}

}  // namespace
