// The chain file: read once and deleted; only the user's own, private file
// is read, a damaged one is deleted unread, the level is at most 9; the
// station name gives its extension and the batch file's name.
#include "apps/menu/chain_file.h"

#include <sys/stat.h>

#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

// Builds chain files byte by byte, then checks how they are decoded and what a run of the menu
// program makes of them. The helpers lay out length-prefixed fields, the fixed part and the
// records; one test hands such bytes straight to chain_decode. The others write them to disk, set
// the file's mode, run a key script and look at the screens, the level, the operator and whether
// the file is still there. The mode has to be set before the run, because it decides whether the
// file is read.
std::string field(const std::string& text, size_t width) {
    std::string f(width, '\0');
    f[0] = char(text.size());
    f.replace(1, text.size(), text);
    return f;
}

// The fixed part is 170 bytes: data directory at 0, start directory at 80, operator at 160, level
// at 168, the more flag at 169; records follow from 170. start_dir is the last parameter but the
// second field. An operator of more than 7 characters would lengthen its field and shift what
// follows.
std::string chain_bytes(const std::string& data_dir, const std::string& op, int level, bool more = false,
                        const std::string& records = "", const std::string& start_dir = "") {
    std::string op_field(8, '\0');
    op_field[0] = char(op.size());
    op_field.replace(1, op.size(), op);
    return field(data_dir, 80) + field(start_dir, 80) + op_field + char(level) + char(more ? 1 : 0) + records;
}

// A record has 80 + 1 + 81 + 80 + 4 = 246 bytes. The menu number is a single raw byte, not a
// digit.
std::string chain_record(const std::string& menu_file, int menu_number, const std::string& item) {
    return field(menu_file, 80) + char(menu_number) + field(item, 81) + field("", 80) + std::string(4, '\0');
}

// The two items end a run differently: B hands over a program, W leaves a batch file, which the
// station name test relies on.
std::vector<mnu_encoded_menu> main_menu() {
    return {menu(1, 20, 5, 30, " Main ",
                 {item(1, "Family Members", 'B', "KINREC"), item(2, "Nightly", 'W', "echo night")})};
}

// Cuts and wrong lengths are made from images that decode, so each refusal comes from the one
// change made to them.
TEST(ChainDecode, WholeFilesDecodeAndCutOrOverlongOnesDoNot) {
    chain_file_contents c;
    const std::string fixed = chain_bytes("C:\\DATA", "BOB", 4);
    ASSERT_TRUE(chain_decode(std::vector<uint8_t>(fixed.begin(), fixed.end()), &c));
    EXPECT_EQ(c.data_directory, "C:\\DATA");
    EXPECT_EQ(c.level, 4);
    EXPECT_TRUE(c.entries.empty());
    // The more flag is set once, in the fixed part, for both records; the entries come out in the
    // order of the file.
    const std::string two = chain_bytes("C:\\DATA", "BOB", 4, true) + chain_record("C:\\A.MEN", 2, "Lists") +
                            chain_record("C:\\B.MEN", 3, "Other");
    ASSERT_TRUE(chain_decode(std::vector<uint8_t>(two.begin(), two.end()), &c));
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0].menu_file, "C:\\A.MEN");
    EXPECT_EQ(c.entries[0].menu, 2);
    EXPECT_EQ(c.entries[1].item_text, "Other");
    // The cuts are one byte short: 169 of 170, and 661 of 662 for the two records. The length
    // bytes are changed at offset 0, where an 80-byte field has room for 79 characters, and at
    // offset 160, the operator's.
    struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"cut in the fixed part", fixed.substr(0, 169)},
        {"cut in a record", two.substr(0, two.size() - 1)},
        {"more flag without a record", chain_bytes("C:\\DATA", "BOB", 4, true)},
        {"a length byte past its field", std::string(1, char(80)) + fixed.substr(1)},
        {"an operator length past 8", fixed.substr(0, 160) + char(9) + fixed.substr(161)},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(chain_decode(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()), &c)) << r.what;
    }
}

// The file asks for level 12 and gets 9, while its operator name is taken as it stands.
TEST_F(ZnRun, AChainFileSetsTheOperatorAndTheLevelAtMostNineAndIsDeleted) {
    write_menu("OFFICE.MEN", main_menu());
    const std::string chain = work_dir() + "/SAVCHAIN.ST1";
    write_file(chain, chain_bytes(dos_form(data_dir()), "BOB", 12));
    ::chmod(chain.c_str(), 0600);
    run_options o;
    o.station = "ST1";
    // Throughout the runs here, 3 is expected when the script neither starts an item nor ends the
    // program, 99 when a program is handed over, and 0 when the program ends by itself.
    EXPECT_EQ(run("<Dump menu>", o), 3);
    EXPECT_FALSE(exists(chain));
    EXPECT_EQ(operator_name(), "BOB");
    EXPECT_EQ(level(), 9);
}

// OFFICE is given as the argument and EARLIER by the chain record, so OFFICE comes up first and
// EARLIER lies beneath it.
TEST_F(ZnRun, AChainFilesStartDirectoryAndMenuFilesAreTakenUp) {
    write_menu("OFFICE.MEN", main_menu());
    write_menu("EARLIER.MEN", {menu(1, 10, 10, 30, " Earlier ",
                                    {item(1, "Go", 'B', "GO"), item(2, "Stay Here", 'B', "STAY")})});
    ::mkdir((data_dir() + "/SUB").c_str(), 0700);
    const std::string chain = work_dir() + "/SAVCHAIN.ST1";
    write_file(chain, chain_bytes(dos_form(data_dir()), "BOB", 5, true,
                                  chain_record(dos_form(data_dir()) + "\\EARLIER.MEN", 1, "Stay Here"),
                                  dos_form(data_dir()) + "\\SUB"));
    ::chmod(chain.c_str(), 0600);
    run_options o;
    o.station = "ST1";
    o.args = {dos_form(data_dir()) + "\\OFFICE"};
    // Quitting the first menu file takes the chain's one back, on its item,
    // without the question; Enter runs that item.
    EXPECT_EQ(run("<Dump first><Esc><Dump earlier><Enter>", o), 99);
    EXPECT_TRUE(contains(screen("first"), "Family Members"));
    EXPECT_TRUE(contains(screen("earlier"), "Earlier"));
    EXPECT_FALSE(contains(screen("earlier"), "Quit Program"));
    // The blank in the item's name is written as byte A8 in the restart command. The escape in the
    // literal ends before the H, which is no hex digit.
    EXPECT_NE(restart().find("EARLIER.MEN -AE1 Stay\xA8Here"), std::string::npos) << restart();
    // The 4 added characters are those of \SUB. What follows the directory in the run tail is not
    // compared.
    EXPECT_EQ(run_tail().substr(0, dos_form(data_dir()).size() + 4), dos_form(data_dir()) + "\\SUB")
        << "the start directory is the data directory";
    // The note holds the host's form of the path, the run tail the DOS form.
    EXPECT_EQ(note().directory, data_dir() + "/SUB") << "and the current one";
}

// Everyone may write to a file of mode 0666, so neither its level 9 nor its operator is taken
// over. It also stays on disk, unlike a damaged one.
TEST_F(ZnRun, AChainFileOthersMayWriteIsIgnoredWithAMessage) {
    write_menu("OFFICE.MEN", main_menu());
    const std::string chain = work_dir() + "/SAVCHAIN.ST1";
    write_file(chain, chain_bytes(dos_form(data_dir()), "MALLORY", 9));
    ::chmod(chain.c_str(), 0666);
    run_options o;
    o.station = "ST1";
    o.level = 0;
    EXPECT_EQ(run("<Dump alert><Enter><Dump menu>", o), 3);
    EXPECT_TRUE(contains(screen("alert"), "Chain File Ignored"));
    EXPECT_TRUE(exists(chain));
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(operator_name(), "ANN");
}

TEST_F(ZnRun, WithoutEspathTheChainFileIsLookedForInAPrivateDirectoryOnly) {
    write_menu("OFFICE.MEN", main_menu());
    // Where an unset work directory used to lead: the program's own.
    const std::string planted = dir_ + "/bin/SAVCHAIN.";
    // Contents and mode would both be accepted in a work directory; here the place alone must keep
    // the file from being read.
    write_file(planted, chain_bytes(dos_form(data_dir()), "MALLORY", 9));
    ::chmod(planted.c_str(), 0600);
    run_options o;
    o.level = 0;
    o.env = {"ESPATH="};
    EXPECT_EQ(run("<Dump menu>", o), 3);
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(exists(planted));
}

TEST_F(ZnRun, ADamagedChainFileIsDeletedUnreadAndTheMenuComesUp) {
    write_menu("OFFICE.MEN", main_menu());
    const std::string chain = work_dir() + "/SAVCHAIN.ST1";
    // The flag promises a record of 246 bytes and 3 follow. Nothing of the fixed part is used
    // either: the level stays 2 and does not become 9.
    write_file(chain, chain_bytes(dos_form(data_dir()), "BOB", 9, true) + "cut");
    ::chmod(chain.c_str(), 0600);
    run_options o;
    o.station = "ST1";
    o.level = 2;
    EXPECT_EQ(run("<Dump alert><Enter><Dump menu>", o), 3);
    EXPECT_TRUE(contains(screen("alert"), "Chain File Damaged"));
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
    EXPECT_FALSE(exists(chain));
    EXPECT_EQ(level(), 2);
}

// At most three characters of the station name count, so ABCD gives the extension ABC. _ABCLOOP
// then has exactly the 8 characters that a DOS file name allows.
TEST_F(ZnRun, TheStationNameGivesTheChainFileAndTheBatchFileTheirNames) {
    write_menu("OFFICE.MEN", main_menu());
    struct {
        std::string station, chain, batch;
    } cases[] = {
        {"", "SAVCHAIN.", "_LOOP.BAT"},
        {"X", "SAVCHAIN.X", "_XLOOP.BAT"},
        {"ABCD", "SAVCHAIN.ABC", "_ABCLOOP.BAT"},
    };
    for (const auto& c : cases) {
        const std::string chain = work_dir() + "/" + c.chain;
        write_file(chain, chain_bytes(dos_form(data_dir()), "BOB", 3));
        ::chmod(chain.c_str(), 0600);
        run_options o;
        o.station = c.station;
        o.level = 0;
        // Down and Enter run the W item. Level 3 afterwards can only come from the chain file, as
        // the run itself starts at 0.
        EXPECT_EQ(run("<Down><Enter>", o), 0) << c.station;
        EXPECT_FALSE(exists(chain)) << c.station;
        EXPECT_EQ(level(), 3) << c.station;
        EXPECT_TRUE(exists(data_dir() + "/" + c.batch)) << c.station;
        EXPECT_EQ(note().batch_file, data_dir() + "/" + c.batch);
        ::unlink((data_dir() + "/" + c.batch).c_str());
    }
}

} // namespace
} // namespace zn_test
