// A test that runs in a fresh directory of its own, removed after it.
#pragma once

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Base is testing::Test or testing::TestWithParam<Row>. The directory is
// named after the test suite, without the prefix of an instantiation.
template <typename Base = testing::Test> class ScratchDirTest : public Base {
protected:
    void SetUp() override { dir_ = fresh_test_dir(suite_name()); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;

private:
    static std::string suite_name()
    {
        const std::string suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        return suite.substr(suite.rfind('/') + 1);
    }
};
