#pragma once
// The table access template: one program per reporting table, filled in with its row of the
// instance table. A call logs itself in the usage log, opens the table when it is not open
// (catalog lookup, creation of a missing file, open), performs the caller's operation through
// the record manager with the retries of its family, reports unexpected statuses through
// SCONR31 and, with open mode "00r", releases the record locks at the end.

#include "common/record_access.h"
#include "common/usage_record.h"
#include "runtime/runtime.h"
#include "table_access/instances.h"
#include "table_access/static_fields.h"

namespace coopmod::table_access {

class TableProgram : public runtime::Program {
  public:
    // The program of one row; the row must outlive the program.
    explicit TableProgram(const TableInstance& instance);

    // One record-access call: CONTEXT-AREA, OPERATION-CODE, RECORD-AREA, KEY-AREA (keyed
    // tables), RETURN-STATUS, KEY-NUMBER, OPEN-MODE.
    void run(runtime::Runtime& rt, runtime::Args args) override;

  private:
    enum class KeyPath { Key0, Key1 };

    common::RecordAccess bind(runtime::Args args) const;
    void operation_loop(runtime::Runtime& rt, const common::RecordAccess& access, KeyPath path);
    void text_step(runtime::Runtime& rt, const common::RecordAccess& access);
    void reread(runtime::Runtime& rt, const common::RecordAccess& access, common::Field key_buffer);
    bool open_step(runtime::Runtime& rt, const common::RecordAccess& access);
    bool lookup(runtime::Runtime& rt, const common::RecordAccess& access);
    void missing_program(runtime::Runtime& rt, const common::ContextArea& ctx);
    [[noreturn]] void failed_lookup(runtime::Runtime& rt, const common::ContextArea& ctx,
                                    std::uint32_t status);
    void build_temporary_name(runtime::Runtime& rt, const common::ContextArea& ctx);
    bool create(runtime::Runtime& rt, const common::ContextArea& ctx);
    void close_step(runtime::Runtime& rt, const common::RecordAccess& access);
    void end_step(runtime::Runtime& rt, const common::RecordAccess& access);
    void report(runtime::Runtime& rt, const common::ContextArea& ctx, Int16Field& operation);
    void to_upper(runtime::Runtime& rt, const common::ContextArea& ctx, common::Field text,
                  std::int16_t length);
    void record_manager(runtime::Runtime& rt, const common::ContextArea& ctx, Int16Field& operation,
                        common::Field data, common::Field key);
    bool table_open() const { return table_open_flag_.text() == "1"; }

    const TableInstance& instance_;

    // Static data. Fields without a declared value start as spaces (Int16Field: 8224).
    TextField<1> table_open_flag_{"0"};
    TextField<128> position_block_;
    Int16Field rm_operation_;
    Int16Field rm_key_number_;
    Int16Field rm_status_;
    Int16Field rm_data_length_;
    TextField<8> table_name_;
    TextField<4096> reread_buffer_;
    Int16Field open_operation_{0};
    Int16Field close_operation_{1};
    Int16Field get_equal_operation_{5};
    Int16Field unlock_operation_{27};
    TextField<44> table_path_;
    TextField<44> table_file_name_;
    Int16Field table_record_length_;
    Int16Field table_page_size_;
    TextField<2> call_result_;
    TextField<174> catalog_record_;
    TextField<64> temporary_name_;
    TextField<4096> text_buffer_;
    TextField<4> text_length_;
    common::UsageRecord usage_record_;
    common::UsageLogCall log_call_;
};

}  // namespace coopmod::table_access
