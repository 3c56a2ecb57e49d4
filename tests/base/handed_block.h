// A shared block file for KINREC as the launcher makes it, for the tests of
// the programs that take one over.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/shared_block.h"
#include "platform/block_file.h"

// The block; its "QKGV" argument in arg.
inline uint8_t* make_handed_block(std::string* arg) {
    uint32_t value = 0;
    uint8_t* block = nullptr;
    EXPECT_EQ(block_file_create(&value, &block), 0);
    gv_init_block(block, "KINREC");
    char code[9];
    gv_encode_address(code, value);
    *arg = std::string("QKGV") + code;
    return block;
}
