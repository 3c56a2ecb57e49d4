// Screen files: the writer and the reader round-trip, the header's cases,
// loading from disk (read-only), and a fuzz loop of cut and mutated files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "base/screen_files.h"
#include "base/shared_block.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "tests/base/windows_test_support.h"

namespace {

// A window built outside the stack, for the encoder.
struct loose_window {
    // A cell takes two bytes, the character and then its attribute. The negative x shows that
    // positions are stored with a sign.
    loose_window(int width, int height, uint8_t fill) : cells(static_cast<size_t>(width) * height * 2) {
        record = win_record{};
        record.id = 7;
        record.x = -3;
        record.y = 4;
        record.width = static_cast<uint8_t>(width);
        record.height = static_cast<uint8_t>(height);
        record.fill_attr = fill;
        record.border_attr = 0x1F;
        record.shadow = 0x08;
        std::memcpy(record.border, SINGLE, 8);
        record.title_pos = 1;
        std::strcpy(record.title, " Patient ");
        record.cells = cells.data();
        record.buffer_size = static_cast<uint16_t>(cells.size());
        vid_fill_cells(static_cast<size_t>(width) * height, ' ', fill, cells.data());
    }
    // Columns and rows count from 1, so column 1 of row 1 is cells[0].
    void put(int column, int row, const char* text, uint8_t attr) {
        vid_put_coded_text(column, row, attr, VID_ACROSS, record.width, cells.size(), cells.data(),
                           reinterpret_cast<const uint8_t*>(text));
    }
    win_record record;
    // record.cells points into this vector. Moving a loose_window, as a growing std::vector does,
    // carries the buffer along and keeps the pointer good; a copy would still point at the cells
    // of the one copied.
    std::vector<uint8_t> cells;
};

// Decodes one encoded window and hands back its runs. The source works through a pointer to
// memory, so memory has to stay alive while the decoder reads. The decoder's result is not looked
// at; callers judge by the runs.
std::vector<scr_run> runs_of(const std::vector<uint8_t>& bytes) {
    scr_memory memory{bytes.data(), bytes.size(), 0};
    scr_source source = scr_memory_source(&memory);
    scr_window_def def;
    scr_decode_window(&source, &def);
    return def.runs;
}

std::string text_of(const scr_run& run) { return reinterpret_cast<const char*>(run.text.data()); }

TEST(ScreenFormat, RecordHeadIsByteExactAndTitleZeroFilled) {
    loose_window w(10, 3, 0x1E);
    std::vector<uint8_t> bytes;
    scr_encode_window(&w.record, &bytes);
    // No cell differs from the fill, so there are no runs and only the closing 0 follows the
    // record.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(SCR_RECORD_BYTES + 1));  // all fill blanks: record + 0
    // In order: id 7; x = -3 as FD FF, low byte first; y = 4; 10 by 3; the fill, border and shadow
    // bytes; eight border characters; title position 1; title length 9.
    const std::vector<uint8_t> head = {7, 0xFD, 0xFF, 4, 0, 10, 3, 0x1E, 0x1F, 0x08,
                                       0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA, 1, 9};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), head);
    EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + 29), " Patient ");
    // Whatever the title buffer held after its NUL, the file holds zeros.
    std::memset(w.record.title + 9, 'Z', sizeof w.record.title - 10);
    w.record.title[9] = 0;
    std::vector<uint8_t> again;
    scr_encode_window(&w.record, &again);
    // The nine title characters take bytes 20 to 28, so the rest of the 40-byte field is 29 to 59.
    for (int i = 29; i < 60; ++i) EXPECT_EQ(again[i], 0) << i;
    EXPECT_EQ(again.back(), 0);
}

TEST(ScreenFormat, RunsSplitOnAttributeAndAfterSixFillBlanks) {
    // Only blanks in the fill attribute may be left out, because the filled window already holds
    // them; blanks in 4Eh have to be written.
    struct {
        const char* row;     // row 1 in the fill attribute, "|" switches to 4Eh
        std::vector<std::string> runs;
    } cases[] = {
        {"AB        C", {"AB", "C"}},  // eight blanks: two runs
        {"AB     C", {"AB     C"}},    // five blanks are kept inside the run
        {"AB      C", {"AB", "C"}},    // exactly six end it
        {"AB|CD", {"AB", "CD"}},       // an attribute change ends a run
        {"A   ", {"A"}},               // trailing blanks are not written
        {"|  x ", {"  x "}},           // blanks in another attribute are text
    };
    for (const auto& c : cases) {
        loose_window w(20, 2, 0x1E);
        uint8_t attr = 0x1E;
        int column = 1;
        for (const char* p = c.row; *p != 0; ++p) {
            if (*p == '|') {
                attr = 0x4E;
                continue;
            }
            const char one[2] = {*p, 0};
            w.put(column++, 1, one, attr);
        }
        std::vector<uint8_t> bytes;
        scr_encode_window(&w.record, &bytes);
        const auto runs = runs_of(bytes);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.row;
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(text_of(runs[i]), c.runs[i]) << c.row;
    }
}

TEST(ScreenFormat, RunPastTheRightEdgeContinuesOnTheNextRow) {
    scr_window_def def{};
    def.width = 4;
    def.height = 2;
    def.fill_attr = 0x1E;
    // The run starts at column 3 of a row of 4: a and b take columns 3 and 4, and c and d go on at
    // columns 1 and 2 of row 2, which are cells 4 and 5 counted from 0.
    def.runs.push_back({0x1E, 3, 1, {'a', 'b', 'c', 'd', 0}});
    std::vector<uint8_t> cells(4 * 2 * 2, 0);
    scr_paint_runs(&def, cells.data());
    EXPECT_EQ(cells[2 * 2], 'a');
    EXPECT_EQ(cells[3 * 2], 'b');
    EXPECT_EQ(cells[4 * 2], 'c');
    EXPECT_EQ(cells[5 * 2], 'd');
}

// Adds a scratch directory as drive D: to the window fixture, with helpers that build a screen
// file in memory and load it from there or write it to disk.
class ScreenFileTest : public WindowTest {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a time already set from outside. The setting has to be there
        // before the window fixture starts up.
        setenv("QK_NOW", "2026-12-31 01:00:00", 0);  // the 4-second pause costs nothing
        WindowTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd = here;
        char tmpl[] = "/tmp/qk-scr-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dos_path_reset(("C=/;D=" + root).c_str());
    }
    void TearDown() override {
        WindowTest::TearDown();
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        dos_path_reset(nullptr);
        std::error_code ec;
        // One test takes the write permission off this directory, and without it the files inside
        // cannot be removed. The error_code forms keep a failed clean-up from throwing.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // Empties the set first, so callers may pass an uninitialised one; a set that still holds
    // windows has to be freed before, or they stay open.
    int load(const std::vector<uint8_t>& bytes, scr_set* set) {
        scr_memory memory{bytes.data(), bytes.size(), 0};
        scr_source source = scr_memory_source(&memory);
        *set = scr_set{};
        return scr_load_set_from(&source, set);
    }
    // A file: header (with a background window and placements when asked),
    // then the windows.
    static std::vector<uint8_t> file(uint8_t lines, std::vector<const win_record*> windows,
                                     const win_record* background = nullptr,
                                     const scr_place* places = nullptr) {
        std::vector<uint8_t> bytes;
        scr_encode_header(lines, 0xB1, 0x71, background, places, &bytes);
        for (const win_record* w : windows) scr_encode_window(w, &bytes);
        return bytes;
    }
    std::string cwd, root;
};

TEST_F(ScreenFileTest, WriterThenReaderRoundTrips) {
    loose_window a(30, 5, 0x1E);
    a.put(2, 1, "Name:", 0x1F);
    a.put(9, 1, "Family", 0x4E);
    a.put(1, 5, "\xC4\xC4 end", 0x1E);
    loose_window b(12, 3, 0x2F);
    b.record.id = 9;
    b.record.x = 40;
    b.put(1, 2, "second", 0x2E);
    // The second place is the clock's and the third the lock indicator's, as the checks on column
    // 70 and row 25 show.
    const scr_place places[4] = {{2, 1, 1}, {70, 1, 0}, {30, 25, 0}, {0, 0, 0}};
    loose_window bg(80, 1, 0x70);
    bg.record.id = 1;
    bg.record.x = 1;
    bg.record.y = 1;
    bg.record.border[0] = 0;
    bg.record.shadow = 0;
    bg.put(1, 1, "Family members", 0x70);
    const auto bytes = file(1, {&a.record, &b.record}, &bg.record, places);

    scr_set set;
    ASSERT_EQ(load(bytes, &set), SCR_OK);
    // The file says 1, which stands for 25 lines here; the 43 in the next test is taken as it is.
    EXPECT_EQ(set.lines_needed, 25);
    EXPECT_EQ(set.background_char, 0xB1);
    EXPECT_EQ(win_background.fill_attr, 0x71);
    EXPECT_EQ(vid_background_char, 0xB1);
    ASSERT_NE(set.background_window, nullptr);
    EXPECT_EQ(scr_clock_place.column, 70);
    EXPECT_EQ(scr_locks_place.row, 25);
    for (const loose_window* original : {&a, &b}) {
        win_record* loaded = scr_window(&set, original->record.id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->x, original->record.x);
        EXPECT_EQ(loaded->y, original->record.y);
        EXPECT_STREQ(loaded->title, original->record.title);
        // Compares all the cells, so the blanks that the writer left out must come back from the
        // fill attribute.
        EXPECT_EQ(std::vector<uint8_t>(loaded->cells, loaded->cells + loaded->buffer_size), original->cells);
        // Written again, the loaded window gives the same bytes.
        std::vector<uint8_t> first, second;
        scr_encode_window(&original->record, &first);
        scr_encode_window(loaded, &second);
        EXPECT_EQ(first, second);
    }
    scr_free_set(&set);
    EXPECT_EQ(win_bottom, nullptr);
}

TEST_F(ScreenFileTest, HeaderCases) {
    loose_window w(5, 2, 0x1E);
    scr_set set;
    // 43 lines on a 25-row screen: refused.
    EXPECT_EQ(load(file(43, {&w.record}), &set), SCR_REFUSED);
    EXPECT_EQ(win_bottom, nullptr);
    // ... taken on a 50-row screen.
    start(50);
    EXPECT_EQ(load(file(43, {&w.record}), &set), SCR_OK);
    EXPECT_EQ(set.lines_needed, 43);
    scr_free_set(&set);
    start(25);
    // First flag 0: neither background window nor placements.
    scr_clock_place = {9, 9, 9};
    EXPECT_EQ(load(file(25, {&w.record}), &set), SCR_OK);
    EXPECT_EQ(set.background_window, nullptr);
    // Still the 9 set above: without placements in the file, the loader leaves the old ones in
    // force.
    EXPECT_EQ(scr_clock_place.column, 9);
    scr_free_set(&set);
    // First flag 1, second 0: the background window only.
    EXPECT_EQ(load(file(25, {&w.record}, &w.record), &set), SCR_OK);
    EXPECT_NE(set.background_window, nullptr);
    EXPECT_EQ(scr_clock_place.column, 9);
    scr_free_set(&set);
    EXPECT_EQ(win_bottom, nullptr);
}

TEST_F(ScreenFileTest, SameIdTwiceKeepsTheSecondAndLeaksNothing) {
    loose_window a(5, 2, 0x1E);
    loose_window b(6, 2, 0x2E);
    b.record.id = a.record.id;
    loose_window zero(4, 1, 0x3E);
    zero.record.id = 0;
    scr_set set;
    // Windows are kept by id. The second window 7 takes the place of the first, which must be
    // closed, and a window with id 0 is not kept either: of three windows read, one stays open.
    ASSERT_EQ(load(file(25, {&a.record, &zero.record, &b.record}), &set), SCR_OK);
    ASSERT_NE(scr_window(&set, 7), nullptr);
    EXPECT_EQ(scr_window(&set, 7)->width, 6);
    int open_windows = 0;
    for (win_record* w = win_bottom; w != nullptr; w = w->next) ++open_windows;
    EXPECT_EQ(open_windows, 1);
    scr_free_set(&set);
    EXPECT_EQ(win_bottom, nullptr);
}

TEST_F(ScreenFileTest, LongStoredTitleIsCutTo40) {
    loose_window w(50, 2, 0x1E);
    std::vector<uint8_t> bytes = file(25, {&w.record});
    const size_t title_length_at = 4 + SCR_HEAD_BYTES;  // after the 4-byte header
    // 200 is more than the 40-byte field can hold; taken as it stands, the length would reach past
    // the title into the runs.
    bytes[title_length_at] = 200;
    for (int i = 0; i < SCR_TITLE_FIELD; ++i) bytes[title_length_at + 1 + i] = 'T';
    scr_set set;
    ASSERT_EQ(load(bytes, &set), SCR_OK);
    EXPECT_EQ(std::strlen(scr_window(&set, 7)->title), 40u);
    scr_free_set(&set);
}

TEST_F(ScreenFileTest, WindowTooLargeGivesEightAndClosesEverything) {
    loose_window a(5, 2, 0x1E);
    loose_window tall(5, 30, 0x1E);
    tall.record.id = 8;
    scr_set set;
    // 30 rows do not fit on 25. The first window comes earlier in the file, so the loader has to
    // close it again and empty its slot.
    EXPECT_EQ(load(file(25, {&a.record, &tall.record}), &set), SCR_CANNOT_CREATE);
    EXPECT_EQ(win_bottom, nullptr);
    EXPECT_EQ(scr_window(&set, 7), nullptr);
}

TEST_F(ScreenFileTest, FileCutInsideRunsKeepsTheWindow) {
    loose_window a(20, 2, 0x1E);
    a.put(1, 1, "abcdefgh", 0x4E);
    std::vector<uint8_t> bytes = file(25, {&a.record});
    // The record itself is whole, so the window can be made. The part of the run that was read is
    // painted, and the missing end is not an error.
    bytes.resize(bytes.size() - 4);  // inside the run's text
    scr_set set;
    ASSERT_EQ(load(bytes, &set), SCR_OK);
    win_record* w = scr_window(&set, 7);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cells[0], 'a');
    scr_free_set(&set);
}

TEST_F(ScreenFileTest, SetFreedAfterItsWindowsWereClosedTouchesNothing) {
    loose_window a(5, 2, 0x1E);
    scr_set set;
    ASSERT_EQ(load(file(25, {&a.record}, &a.record), &set), SCR_OK);
    // Closes the windows without telling the set, which is left with pointers to freed ones. Since
    // the new window may get the same address, the address alone does not tell whose window it is.
    win_close_all();
    win_record* other = open(1, 1, 5, 2);  // may take the freed memory
    scr_free_set(&set);
    EXPECT_EQ(win_top, other);
}

// Cut and mutated files never crash the reader (the sanitizer build checks
// every access) and give only the loader's result codes.
TEST_F(ScreenFileTest, FuzzCutAndMutatedFiles) {
    loose_window a(30, 5, 0x1E);
    a.put(2, 1, "Name:", 0x1F);
    a.put(3, 3, "\xFF\x01\x09x and more", 0x4E);
    loose_window b(12, 3, 0x2F);
    b.record.id = 9;
    b.put(1, 2, "second window", 0x2E);
    const scr_place places[4] = {{2, 1, 1}, {70, 1, 0}, {30, 25, 0}, {0, 0, 0}};
    const auto good = file(1, {&a.record, &b.record}, &b.record, places);
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        // The first rounds cut the file at each length from 0 to one byte short. Later ones change
        // 1 to 8 bytes, and about a quarter of those are cut as well; the cut comes last, because
        // an emptied file would leave no byte to pick.
        if (round < static_cast<int>(good.size())) {
            bytes.resize(static_cast<size_t>(round));
        } else {
            const int mutations = std::uniform_int_distribution<int>(1, 8)(random);
            for (int m = 0; m < mutations; ++m)
                bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] =
                    static_cast<uint8_t>(random());
            if (random() % 4 == 0) bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
        }
        scr_set set;
        const int result = load(bytes, &set);
        ASSERT_TRUE(result == SCR_OK || result == SCR_REFUSED || result == SCR_CANNOT_CREATE)
            << "round " << round << " gave " << result;
        if (result != SCR_OK) {
            ASSERT_EQ(win_bottom, nullptr) << "round " << round;
        }
        // Shows what was decoded, so that positions and sizes from damaged records reach the
        // drawing code. Empty slots give nullptr, which goes to win_set_visible as well.
        for (int id = 1; id < SCR_SLOTS; ++id) win_set_visible(1, scr_window(&set, id));
        scr_free_set(&set);
        ASSERT_EQ(win_bottom, nullptr) << "round " << round;
        ASSERT_NO_FATAL_FAILURE(expect_guard_intact());
    }
}

TEST_F(ScreenFileTest, LoadsFromAReadOnlyInstallation) {
    loose_window a(20, 3, 0x1E);
    a.put(1, 1, "read only", 0x1F);
    write_file("KINREC.QKW", file(25, {&a.record}));
    ASSERT_EQ(chmod((root + "/KINREC.QKW").c_str(), 0444), 0);
    // Neither the file nor its directory can be written now, so opening for writing or making a
    // file beside it would fail for an ordinary user.
    ASSERT_EQ(chmod(root.c_str(), 0555), 0);
    scr_set set{};
    std::strcpy(set.file_path, "D:\\KINREC.QKW");
    ASSERT_EQ(scr_load_set(&set), SCR_OK);
    // 4 header bytes, the record, one run of 5 bytes besides its 9 characters, and the closing 0.
    EXPECT_EQ(set.file_size, static_cast<int16_t>(4 + SCR_RECORD_BYTES + 5 + 9 + 1));
    ASSERT_NE(scr_window(&set, 7), nullptr);
    EXPECT_EQ(scr_window(&set, 7)->cells[0], 'r');
    scr_free_set(&set);

    std::strcpy(set.file_path, "D:\\NOSUCH.QKW");
    EXPECT_EQ(scr_load_set(&set), SCR_NOT_FOUND);
}

TEST_F(ScreenFileTest, BareNamesAreFoundInTheCurrentDirectoryThenAlongTheSearchList) {
    loose_window a(20, 3, 0x1E);
    a.put(1, 1, "from the list", 0x1F);
    std::filesystem::create_directory(root + "/LIB");
    std::filesystem::create_directory(root + "/WORK");
    write_file("LIB/KINREC.QKW", file(25, {&a.record}));
    ASSERT_EQ(dos_change_dir("D:\\WORK"), 0);
    // Drives count from 0 for A:, so 3 is D:. In DOS, changing the directory of D: does not make
    // it the current drive, and a bare name starts from the current drive.
    ASSERT_EQ(dos_select_drive(3), 0);
    setenv("QKPATH", "D:\\LIB", 1);
    // QKPATH is set before the reset and the new attach, so that the block picks up this search
    // list.
    gv_reset_for_tests();
    gv_attach();
    scr_set set{};
    std::strcpy(set.file_path, "KINREC.QKW");
    ASSERT_EQ(scr_load_set(&set), SCR_OK);
    EXPECT_STREQ(set.file_path, "D:\\LIB\\KINREC.QKW");
    scr_free_set(&set);

    // Four blanks pad the text to the 13 characters of the old one and wipe out its end.
    a.put(1, 1, "from here    ", 0x1F);
    write_file("WORK/KINREC.QKW", file(25, {&a.record}));
    // Set again, because the load before replaced the name with the full path it found.
    std::strcpy(set.file_path, "KINREC.QKW");
    ASSERT_EQ(scr_load_set(&set), SCR_OK);
    EXPECT_STREQ(set.file_path, "D:\\WORK\\KINREC.QKW") << "the current directory comes first";
    scr_free_set(&set);
    unsetenv("QKPATH");
    gv_reset_for_tests();
}

TEST_F(ScreenFileTest, LoadWindowsByPlaceAndWriteWindow) {
    std::vector<loose_window> windows;
    for (int i = 1; i <= 4; ++i) {
        windows.emplace_back(10, 2, 0x1E);
        windows.back().record.id = static_cast<uint8_t>(i);
        windows.back().put(1, 1, ("window " + std::to_string(i)).c_str(), 0x1F);
    }
    write_file("REPORT.QSW", file(25, {&windows[0].record, &windows[1].record, &windows[2].record,
                                       &windows[3].record}, &windows[0].record));
    win_record* picked[3];
    // Starts at the second window and takes three. The header's window does not count as a place,
    // so the ids are 2, 3 and 4.
    scr_load_windows("D:\\REPORT.QSW", 2, 3, picked);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(picked[i], nullptr);
        EXPECT_EQ(picked[i]->id, i + 2);
    }
    // Only the three asked for stay open: the header's window is closed.
    int open_windows = 0;
    for (win_record* w = win_bottom; w != nullptr; w = w->next) ++open_windows;
    EXPECT_EQ(open_windows, 3);

    // The writer appends the same bytes the encoder gives.
    int16_t handle = -1;
    ASSERT_EQ(dos_create("D:\\OUT.QKW", 0, &handle), 0);
    EXPECT_EQ(scr_write_window(handle, picked[0]), 0);
    dos_close(handle);
    std::ifstream in(root + "/OUT.QKW", std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint8_t> expected;
    scr_encode_window(&windows[1].record, &expected);
    EXPECT_EQ(written, expected);
}

uint8_t scripted_keys[8];
int scripted_next = 0;
// Each script must reach 13 or 27, the keys that end the paging, before the 8 places run out.
uint8_t read_scripted() { return scripted_keys[scripted_next++]; }

TEST_F(ScreenFileTest, PagingThroughASet) {
    loose_window a(5, 2, 0x1E), b(5, 2, 0x1E), c(5, 2, 0x1E);
    a.record.id = 2;
    b.record.id = 5;
    c.record.id = 9;
    scr_set set;
    ASSERT_EQ(load(file(25, {&a.record, &b.record, &c.record}), &set), SCR_OK);
    // Goes to the next id in use, over the gaps, and stays where it is at the end of the set.
    EXPECT_EQ(scr_next_window(2, 1, &set), 5);
    EXPECT_EQ(scr_next_window(9, 1, &set), 9);
    EXPECT_EQ(scr_next_window(5, -1, &set), 2);
    auto* saved = kbd_read_hook;
    kbd_read_hook = read_scripted;
    const uint8_t keys[] = {'n', 'n', 'p', 13};
    std::memcpy(scripted_keys, keys, sizeof keys);
    scripted_next = 0;
    // Starting at 2, n goes to 5, n to 9 and p back to 5, which Enter (13) returns.
    EXPECT_EQ(scr_page_windows(0, &set), 5);
    const uint8_t esc[] = {207, 27};
    std::memcpy(scripted_keys, esc, sizeof esc);
    scripted_next = 0;
    // Esc (27) returns 0, which cannot be mistaken for a window, since id 0 is not kept.
    EXPECT_EQ(scr_page_windows(0, &set), 0);
    // Skipping window 5: from 2, the next is 9.
    const uint8_t skip[] = {'n', 13};
    std::memcpy(scripted_keys, skip, sizeof skip);
    scripted_next = 0;
    EXPECT_EQ(scr_page_windows(-5, &set), 9);
    kbd_read_hook = saved;
    scr_free_set(&set);
}

}  // namespace
