#pragma once
// A fresh installation made as `coopmod init` makes it, the C entry points set on it, and a
// common area filled as the suite's menu fills it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/system.h"
#include "common/context_area.h"
#include "coopmod/coopmod.h"
#include "suite/installation.h"

namespace coopmod::abi_testing {

class AbiInstallation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "coopmod-abi-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        {
            auto rt = make_runtime(root_);
            suite::init_installation(*rt);
        }
        ASSERT_EQ(coopmod_set_root(root_.c_str()), 0);
        common::ContextArea a = ctx_.area();
        common::move_text(a.cooperative(), "0001");
        common::move_text(a.user_code(), "USR1");
        common::move_text(a.log_ident(), "IDENT-01");
        common::move_text(a.log_text(), "record access through the C entry points");
        common::move_text(a.log_head(), "HEAD-0000000000001");
        common::move_text(a.path_mode(), "1");
        common::move_text(a.drive(), "C");
        common::move_text(a.running_program(), "ABI TEST");
    }
    void TearDown() override {
        // A runtime on an empty folder releases the installation's files before they go.
        coopmod_set_root((root_ / "released").c_str());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The host path of a folder or file of the installation's drive C.
    std::filesystem::path on_c(const std::string& relative) const { return root_ / "C" / relative; }

    char* ctx() { return ctx_.bytes().data(); }
    common::ContextArea area() { return ctx_.area(); }

    std::filesystem::path root_;
    common::ContextBuffer ctx_;
};

}  // namespace coopmod::abi_testing
