// The C entry points: each passes its caller's storage to the program of the same name.

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "abi/system.h"
#include "common/context_area.h"
#include "common/record_access.h"
#include "coopmod/coopmod.h"
#include "recman/operations.h"
#include "table_access/instances.h"

namespace {

// The process-wide runtime shared by the entry points. It stays empty until the first call that
// needs it or until coopmod_set_root fills it; as a function-local static it is constructed on
// first use, independent of the order in which other statics are initialised.
std::unique_ptr<coopmod::runtime::Runtime>& runtime_slot() {
    static std::unique_ptr<coopmod::runtime::Runtime> rt;
    return rt;
}

coopmod::runtime::Runtime& the_runtime() {
    auto& rt = runtime_slot();
    // Built lazily, so COOPMOD_ROOT is read at the first entry-point call rather than at load
    // time. A change of the variable after that has no effect while the slot is filled, and a root
    // set beforehand by coopmod_set_root takes precedence.
    if (!rt)
        rt = coopmod::make_runtime(coopmod::default_root());
    return *rt;
}

}  // namespace

// Returns -1 for a null root and leaves the current runtime in place.
extern "C" int32_t coopmod_set_root(const char* root) {
    if (root == nullptr)
        return -1;
    // The new runtime is built first and the old one is destroyed by the assignment, so references
    // obtained earlier from the_runtime() dangle afterwards, and whatever the old runtime object
    // owned goes with it.
    runtime_slot() = coopmod::make_runtime(root);
    return 0;
}

namespace {

using coopmod::runtime::Arg;

// Takes the argument's length from the pointed-to type, so an int16_t* gives two bytes. It does
// not suit char* fields, whose length would come out as 1; those are given explicit widths
// instead.
template <class T>
Arg bytes_of(T* p) {
    return Arg{reinterpret_cast<char*>(p), sizeof(T)};
}

// Longest key value a C caller's key buffer holds.
constexpr std::size_t kCKeyBufferCapacity = 255;
// The file name of an open, close or create: a 44-character field, blank-padded or ended by a
// NUL; whatever the caller keeps behind the field is not part of it.
constexpr std::size_t kFileNameWidth = 44;
constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kRmTextSize = 15;

// The part of the key buffer the record manager may read for `operation`.
std::size_t key_buffer_size(int16_t operation, const char* key_buffer) {
    if (key_buffer == nullptr)
        return 0;
    if (operation == coopmod::recman::kOpen || operation == coopmod::recman::kClose ||
        operation == coopmod::recman::kCreate)
        return ::strnlen(key_buffer, kFileNameWidth);
    return kCKeyBufferCapacity;
}

}  // namespace

extern "C" int32_t _BTRV(int16_t* operation, int16_t* status, char* position_block,
                         char* data_buffer, int16_t* data_length, char* key_buffer,
                         int16_t* key_number, char* rm_text, int16_t* rm_word) {
    const std::size_t data_size = *data_length > 0 ? static_cast<std::size_t>(*data_length) : 0;
    const Arg args[] = {bytes_of(operation),
                        bytes_of(status),
                        Arg{position_block, kPositionBlockSize},
                        Arg{data_buffer, data_size},
                        bytes_of(data_length),
                        Arg{key_buffer, key_buffer_size(*operation, key_buffer)},
                        bytes_of(key_number),
                        Arg{rm_text, kRmTextSize},
                        bytes_of(rm_word)};
    the_runtime().run("_BTRV", args);
    return *status;
}

namespace {

// Runs an export program on the caller's common area.
int32_t run_export(std::string_view name, char* context_area) {
    if (context_area == nullptr)
        return -1;
    const Arg args[] = {Arg{context_area, coopmod::common::ContextArea::kSize}};
    return the_runtime().run(name, args);
}

}  // namespace

namespace {

constexpr std::size_t kDateWidth = 8;
// Widths of FQMZT10A's seven name fields, in argument order.
constexpr std::size_t kCreditBaseNameWidths[] = {34, 35, 35, 34, 34, 35, 35};

}  // namespace

extern "C" int32_t FQMZT10A(char* context_area, char* period_start, char* report_date,
                            char* due_date, char* bdc01_name, char* bdc02a_name, char* bdc02b_name,
                            char* bdc03_name, char* bdc04_name, char* cc01bc_name,
                            char* cc01mc_name) {
    // Kept in the same order as kCreditBaseNameWidths, because the loop below pairs the two by
    // index; for example names[3], bdc03_name, gets width 34.
    char* const names[] = {bdc01_name, bdc02a_name, bdc02b_name, bdc03_name,
                           bdc04_name, cc01bc_name, cc01mc_name};
    if (context_area == nullptr || period_start == nullptr || report_date == nullptr ||
        due_date == nullptr)
        return -1;
    std::vector<Arg> args{Arg{context_area, coopmod::common::ContextArea::kSize},
                          Arg{period_start, kDateWidth}, Arg{report_date, kDateWidth},
                          Arg{due_date, kDateWidth}};
    // Appends the seven name fields after the four leading arguments, eleven in total. A null name
    // returns -1 before the program starts, so no export is begun with an incomplete list.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (names[i] == nullptr)
            return -1;
        args.emplace_back(names[i], kCreditBaseNameWidths[i]);
    }
    return the_runtime().run("FQMZT10A", args);
}

extern "C" int32_t FQMZT11A(char* context_area) {
    return run_export("FQMZT11A", context_area);
}

extern "C" int32_t FQMZT12A(char* context_area) {
    return run_export("FQMZT12A", context_area);
}

extern "C" int32_t FQMZT13A(char* context_area) {
    return run_export("FQMZT13A", context_area);
}

namespace {

// Runs a table access program on its caller's fields, with the widths of its row of the
// instance table: six arguments for a plain table, seven (with KEY-AREA) for a keyed one.
int32_t run_table(std::string_view name, std::initializer_list<char*> fields) {
    using coopmod::common::RecordAccess;
    // The row supplies the variant and the record and key-area lengths, so the C layer keeps no
    // second copy of them. A name without a row gives -1.
    const coopmod::table_access::TableInstance* row = coopmod::table_access::find_instance(name);
    if (row == nullptr)
        return -1;
    const bool keyed = row->variant == coopmod::table_access::Variant::Keyed;
    // Besides rejecting a call of the wrong shape, this guarantees that the widths list built
    // below is as long as fields, which the unchecked iterator in the last loop depends on.
    if (fields.size() != (keyed ? 7u : 6u))
        return -1;
    for (char* f : fields)
        if (f == nullptr)
            return -1;
    // Widths are listed in argument order: the three leading fields, the key area for a keyed
    // table, then the three trailing ones. By the lengths in coopmod.h, FVDRA01 gives 250542, 5,
    // 135, 110, 7, 4, 3, while FVDRA02 gives 250542, 5, 91, 7, 4, 3.
    std::vector<std::size_t> widths{coopmod::common::ContextArea::kSize,
                                    RecordAccess::kOperationCodeWidth, row->record_length};
    if (keyed)
        widths.push_back(row->key_area_length);
    widths.insert(widths.end(), {RecordAccess::kReturnStatusWidth, RecordAccess::kKeyNumberWidth,
                                 RecordAccess::kOpenModeWidth});
    std::vector<Arg> args;
    // Walks fields and widths in step, so a field added to one list must be added at the same
    // place in the other.
    auto width = widths.begin();
    for (char* f : fields)
        args.emplace_back(f, *width++);
    return the_runtime().run(name, args);
}

// The caller's name and the table-program name of a creation routine's call.
constexpr std::size_t kProgramNameWidth = 8;
constexpr std::size_t kTableFileNameWidth = 44;
constexpr std::size_t kCallResultWidth = 2;

// Runs a file-creation routine on its caller's fields.
int32_t run_creation(std::string_view name, char* context_area, char* caller_name, char* table_name,
                     char* file_name, int16_t* record_length, int16_t* page_size, char* result) {
    // A null in any of the seven arguments gives -1 and the routine is not run. The text fields
    // are passed by fixed width, so a terminating NUL is not looked for here.
    if (!context_area || !caller_name || !table_name || !file_name || !record_length ||
        !page_size || !result)
        return -1;
    const Arg args[] = {Arg{context_area, coopmod::common::ContextArea::kSize},
                        Arg{caller_name, kProgramNameWidth},
                        Arg{table_name, kProgramNameWidth},
                        Arg{file_name, kTableFileNameWidth},
                        bytes_of(record_length),
                        bytes_of(page_size),
                        Arg{result, kCallResultWidth}};
    return the_runtime().run(name, args);
}

}  // namespace

// Defines the C function and passes its own name, turned into a string by #NAME, to run_table, so
// the exported symbol and the program looked up cannot drift apart.
#define COOPMOD_KEYED_TABLE(NAME)                                                        \
    extern "C" int32_t NAME(char* context_area, char* operation_code, char* record_area, \
                            char* key_area, char* return_status, char* key_number,       \
                            char* open_mode) {                                           \
        return run_table(#NAME, {context_area, operation_code, record_area, key_area,    \
                                 return_status, key_number, open_mode});                 \
    }
#define COOPMOD_PLAIN_TABLE(NAME)                                                          \
    extern "C" int32_t NAME(char* context_area, char* operation_code, char* record_area,   \
                            char* return_status, char* key_number, char* open_mode) {      \
        return run_table(#NAME, {context_area, operation_code, record_area, return_status, \
                                 key_number, open_mode});                                  \
    }

// The macro chosen for a table must agree with its row's variant: a plain definition of a keyed
// table would pass six fields where seven are expected, and its calls would return -1.
COOPMOD_KEYED_TABLE(FVDRA01)
COOPMOD_PLAIN_TABLE(FVDRA02)
COOPMOD_PLAIN_TABLE(FVDRA03)
COOPMOD_KEYED_TABLE(FVDRA04)
COOPMOD_PLAIN_TABLE(FVDRA05)
COOPMOD_KEYED_TABLE(FVDRA06)
COOPMOD_PLAIN_TABLE(FVDRA07)
COOPMOD_PLAIN_TABLE(FVDRA08)
COOPMOD_PLAIN_TABLE(FVDRA09)
COOPMOD_KEYED_TABLE(FVDRA10)
COOPMOD_PLAIN_TABLE(FVDRA99)
COOPMOD_KEYED_TABLE(FQMZA01)
COOPMOD_KEYED_TABLE(FQMZA02)
COOPMOD_KEYED_TABLE(FQMZA03)

extern "C" int32_t FVDRR01(char* context_area, char* caller_name, char* table_name, char* file_name,
                           int16_t* record_length, int16_t* page_size, char* result) {
    return run_creation("FVDRR01", context_area, caller_name, table_name, file_name, record_length,
                        page_size, result);
}

extern "C" int32_t FQMZR01(char* context_area, char* caller_name, char* table_name, char* file_name,
                           int16_t* record_length, int16_t* page_size, char* result) {
    return run_creation("FQMZR01", context_area, caller_name, table_name, file_name, record_length,
                        page_size, result);
}
