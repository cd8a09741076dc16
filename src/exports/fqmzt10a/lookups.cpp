#include "exports/fqmzt10a/lookups.h"

#include <algorithm>
#include <array>

#include "common/packed.h"
#include "common/record_access.h"
#include "exports/fqmzt10a/conditions.h"
#include "exports/fqmzt10a/ed01_row.h"
#include "exports/fqmzt10a/ed02a_row.h"
#include "exports/fqmzt10a/ed02b_row.h"
#include "exports/fqmzt10a/ed04_row.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace status_rec = layouts::member_status_record;
namespace state = layouts::credit_state_record;
namespace location = layouts::location_record;
namespace postal = layouts::postal_code_record;
namespace activity = layouts::activity_record;
namespace office = layouts::office_record;
namespace receivable = layouts::interest_receivable_record;
namespace link = layouts::provision_link_record;
namespace provision = layouts::provision_record;
namespace rating = layouts::rating_record;
namespace officer = layouts::officer_record;
namespace product = layouts::credit_product_record;

constexpr std::string_view kCreditStateRoutine = "OCREA21";
constexpr std::string_view kMemberRoutine = "OCLIA01";
constexpr std::string_view kLocationRoutine = "OCLIA18";
constexpr std::string_view kPostalCodeRoutine = "OCLIA90";
constexpr std::string_view kMemberStatusRoutine = "OCLIA12";
constexpr std::string_view kActivityRoutine = "OCLIA07";
constexpr std::string_view kOfficeRoutine = "SCONA05";
constexpr std::string_view kReceivableRoutine = "OCREA92";
constexpr std::string_view kProvisionLinkRoutine = "OCREA93";
constexpr std::string_view kProvisionRoutine = "OCREA147";
constexpr std::string_view kOfficerRoutine = "OCLIA19";
constexpr std::string_view kProductRoutine = "OCREA03";
constexpr std::string_view kRateRoutine = "Ocrer646";
constexpr std::string_view kScheduleRoutine = "OCRER596";
constexpr std::string_view kPaymentsRoutine = "OCRER597";

// Message numbers of the required records.
constexpr std::string_view kMemberMissing = "000111568";
constexpr std::string_view kMemberStatusMissing = "000111569";
constexpr std::string_view kOfficeMissing = "000111571";
constexpr std::string_view kDocumentTypeMissing = "000111572";
constexpr std::string_view kProductMissing = "000111574";
constexpr std::string_view kOfficerMissing = "000111577";

constexpr std::string_view kActiveCredit = "00";
// The state of a credit the credit state routine does not hold.
constexpr std::string_view kDefaultStateCode = "01";
constexpr std::string_view kNoLevel = "0000";
constexpr std::size_t kGroupWidth = 4;
constexpr std::size_t kGroupZeroAt = 2;
constexpr std::size_t kSubAccountWidth = 2;
constexpr std::string_view kGroupTail = "000000";
constexpr std::string_view kSubAccountTail = "0000";

// The name text: the three name parts at 0, 41 and 123, with blanks between and after.
constexpr std::size_t kNamePart2At = 41;
constexpr std::size_t kNamePart3At = 123;
// Address text: street, number, interior, "Mz " block, "Lt " lot, the location names, the
// postal code.
constexpr std::size_t kStreetAt = 0;
constexpr std::size_t kHouseNumberAt = 40;
constexpr std::size_t kInteriorAt = 48;
constexpr std::size_t kBlockLabelAt = 56;
constexpr std::size_t kLotLabelAt = 67;
constexpr std::string_view kBlockLabel = "Mz ";
constexpr std::string_view kLotLabel = "Lt ";
constexpr std::size_t kLevel4NameAt = 78;
constexpr std::size_t kPostalLabelAt = 110;
constexpr std::string_view kPostalLabel = "C.P. ";
constexpr std::size_t kLevel3NameAt = 147;
constexpr std::size_t kLevel2NameAt = 179;
constexpr std::size_t kLevel1NameAt = 211;
constexpr std::size_t kAddressLimit = 242;
// The location routine's key is built over 24 "0" characters.
constexpr std::size_t kLocationKeyArea = 24;
// The interest receivable routine's key is built over 32 "0" characters.
constexpr std::size_t kReceivableKeyArea = 32;
// The computations' first argument.
constexpr std::string_view kComputationCode = "00000008";
constexpr std::size_t kActivityKeyWidth = 11;
constexpr std::size_t kStatusKeyWidth = 9;
constexpr std::size_t kOfficeKeyWidth = 7;
constexpr std::size_t kOfficerKeyWidth = 14;

bool same(ConstField a, ConstField b) {
    return common::view(a) == common::view(b);
}

void put_at(Field text, std::size_t at, std::string_view value) {
    std::copy(value.begin(), value.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
}

// Stops the run with a message number.
bool stop(CreditContext& c, std::string_view message) {
    c.run.stop_with_message(c.rt, message);
    return false;
}

// The answer to a lookup that the run cannot go without.
bool required(CreditContext& c, std::string_view message) {
    if (c.run.access.found())
        return true;
    if (c.run.access.not_found())
        return stop(c, message);
    return false;
}

// A lookup by key of a record, skipped while the record in hand starts with the key. True when
// the record is in hand; `called` tells whether the routine was called.
bool cached_read(CreditContext& c, std::string_view routine, Field record, std::string_view key,
                 std::span<const Field> key_areas, bool& called) {
    called = false;
    if (common::view(ConstField{record}.first(key.size())) == key)
        return true;
    called = true;
    common::move_text(record.first(key.size()), key);
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(routine, record, key_areas);
    return c.run.access.found();
}

std::string cooperative_and(ConstField snapshot, ConstField code) {
    std::string key{common::view(loan::kCooperative.in(snapshot))};
    key += common::view(code);
    return key;
}

// The credit state lookup; not found gives state "01". False on any other failure.
bool look_up_credit_state(CreditContext& c) {
    const ConstField snap = c.snapshot();
    const Field rec = c.areas.credit_state.field();
    const Field key = state::kCreditNumber.in(rec);
    copy_field(loan::kMemberCode.in(snap), key);
    copy_field(loan::kProductCode.in(snap), key.subspan(loan::kMemberCode.width));
    copy_field(loan::kPromissoryNumber.in(snap),
               key.subspan(loan::kMemberCode.width + loan::kProductCode.width));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kCreditStateRoutine, rec, c.areas.credit_state_keys.fields());
    if (c.run.access.not_found()) {
        common::move_text(state::kStateCode.in(rec), kDefaultStateCode);
        return true;
    }
    return c.run.access.found();
}

// One location name: the location routine with the cooperative and the first `levels` levels.
bool location_name(CreditContext& c, std::size_t levels, Field address, std::size_t at) {
    const ConstField mem = c.areas.member.cfield();
    const Field rec = c.areas.location.field();
    common::fill(rec.first(kLocationKeyArea), '0');
    copy_field(member::kCooperative.in(mem), rec);
    const ConstField all =
        common::sub(mem, member::kLocationLevel1.offset,
                    member::kLocationLevel4.end() - member::kLocationLevel1.offset);
    copy_field(all.first(levels * member::kLocationLevel1.width),
               rec.subspan(member::kCooperative.width));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kLocationRoutine, rec, c.areas.location_keys.fields());
    if (!c.run.access.found())
        return false;
    put_at(address, at, common::view(location::kLocationName.in(ConstField{rec})));
    return true;
}

void postal_code(CreditContext& c, Field address) {
    const Field rec = c.areas.postal_code.field();
    copy_field(location::kLocationKey.in(c.areas.location.cfield()), postal::kLocationKey.in(rec));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kPostalCodeRoutine, rec);
    const ConstField code = postal::kPostalCode.in(ConstField{rec});
    if (!c.run.access.found() || common::is_blank(code))
        return;
    put_at(address, kPostalLabelAt, kPostalLabel);
    put_at(address, kPostalLabelAt + kPostalLabel.size(), common::view(code));
}

void build_address(CreditContext& c) {
    CreditAreas& a = c.areas;
    const ConstField mem = a.member.cfield();
    const Field text{a.address_text};
    common::fill(text, ' ');
    put_at(text, kStreetAt, common::view(member::kStreet.in(mem)));
    put_at(text, kHouseNumberAt, common::view(member::kHouseNumber.in(mem)));
    put_at(text, kInteriorAt, common::view(member::kInterior.in(mem)));
    if (!common::is_blank(member::kBlock.in(mem))) {
        put_at(text, kBlockLabelAt, kBlockLabel);
        put_at(text, kBlockLabelAt + kBlockLabel.size(), common::view(member::kBlock.in(mem)));
    }
    if (!common::is_blank(member::kLot.in(mem))) {
        put_at(text, kLotLabelAt, kLotLabel);
        put_at(text, kLotLabelAt + kLotLabel.size(), common::view(member::kLot.in(mem)));
    }
    if (common::view(member::kLocationLevel4.in(mem)) != kNoLevel &&
        location_name(c, 4, text, kLevel4NameAt))
        postal_code(c, text);
    if (common::view(member::kLocationLevel3.in(mem)) != kNoLevel)
        location_name(c, 3, text, kLevel3NameAt);
    if (common::view(member::kLocationLevel2.in(mem)) != kNoLevel)
        location_name(c, 2, text, kLevel2NameAt);
    if (common::view(member::kLocationLevel1.in(mem)) != kNoLevel)
        location_name(c, 1, text, kLevel1NameAt);
    // The location code: the last two digits of levels 1, 2 and 3.
    const Field code{a.location_code};
    copy_field(member::kLocationLevel1.in(mem).last(2), code.subspan(0, 2));
    copy_field(member::kLocationLevel2.in(mem).last(2), code.subspan(2, 2));
    copy_field(member::kLocationLevel3.in(mem).last(2), code.subspan(4, 2));
    squeeze(ConstField{text}, kAddressLimit, Field{a.address});
}

bool look_up_activity(CreditContext& c) {
    const Field rec = c.areas.activity.field();
    const ConstField mem = c.areas.member.cfield();
    const std::string key = cooperative_and(c.snapshot(), member::kActivityCode.in(mem));
    bool called = false;
    if (cached_read(c, kActivityRoutine, rec, key.substr(0, kActivityKeyWidth),
                    c.areas.activity_keys.fields(), called))
        return true;
    if (!c.run.access.not_found())
        return false;
    // An activity the suite does not describe stands as its own description.
    common::move_text(activity::kDescription.in(rec),
                      common::view(activity::kActivityCode.in(ConstField{rec})));
    return true;
}

// The zero values the provision amounts record is given before it is read, from byte 144 on:
// ranges of packed zeros (8 bytes each) and of "0" characters. Byte 612 and bytes 40-143 keep
// what they held.
struct ZeroRange {
    std::size_t offset;
    std::size_t width;
    bool is_packed;
};
constexpr std::size_t kPackedWidth = 8;
constexpr std::array<ZeroRange, 17> kProvisionZeros{{
    {144, 320, true},
    {464, 2, false},
    {466, 144, true},
    {610, 2, false},
    {613, 7, false},
    {620, 4, false},
    {624, 8, true},
    {632, 5, false},
    {637, 8, true},
    {645, 5, false},
    {650, 8, true},
    {658, 5, false},
    {663, 8, true},
    {671, 1, false},
    {672, 4, false},
    {676, 8, true},
    {684, 4, false},
}};

void prefill_provision(Field record) {
    for (const ZeroRange& r : kProvisionZeros) {
        if (!r.is_packed) {
            common::fill(common::sub(record, r.offset, r.width), '0');
            continue;
        }
        for (std::size_t at = r.offset; at < r.offset + r.width; at += kPackedWidth)
            common::packed::write(common::sub(record, at, kPackedWidth), 0);
    }
}

// The provision lookups: the credit provision record by credit key, then its provision amounts
// over zero values. False when the run goes to its end.
bool look_up_provision(CreditContext& c) {
    if (!look_up_provision_link(c))
        return false;
    if (c.run.access.not_found())
        return true;
    const Field lnk = c.areas.provision_link.field();
    const Field pro{c.run.provision_record};
    copy_field(link::kProvisionKey.in(ConstField{lnk}), provision::kProvisionKey.in(pro));
    prefill_provision(pro);
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kProvisionRoutine, pro, c.run.provision_key_areas.fields());
    return c.run.access.found() || c.run.access.not_found();
}

// The computations that fill the credit's instalment table, run with the common area's dates
// moved to the cancellation date when it is later than the process date.
void fill_instalments(CreditContext& c) {
    const common::ContextArea ctx = c.run.ctx();
    const std::string process{common::view(ctx.process_date())};
    const std::string second{common::view(ctx.second_date())};
    const ConstField date = loan::kCancellationDate.in(ConstField{c.snapshot()});
    if (common::view(date) > std::string_view{process}) {
        copy_field(date, ctx.process_date());
        copy_field(date, ctx.second_date());
    }
    CreditAreas& a = c.areas;
    common::move_text(Field{a.computation_code}, kComputationCode);
    const runtime::Arg args[] = {ctx.bytes(),      Field{a.computation_code},
                                 a.member.field(), a.product.field(),
                                 c.snapshot(),     a.instalments.field()};
    c.run.call_routine(c.rt, kScheduleRoutine, args);
    c.run.call_routine(c.rt, kPaymentsRoutine, args);
    common::move_text(ctx.process_date(), process);
    common::move_text(ctx.second_date(), second);
}

// The lookups of an active credit after its member block. False when the run goes to its end.
bool active_lookups(CreditContext& c) {
    CreditAreas& a = c.areas;
    const ConstField snap = c.snapshot();
    bool called = false;
    if (!cached_read(c, kOfficeRoutine, a.office.field(),
                     cooperative_and(snap, loan::kOfficeCode.in(snap)).substr(0, kOfficeKeyWidth),
                     a.office_keys.fields(), called) &&
        !required(c, kOfficeMissing))
        return false;

    const Field rec = a.receivable.field();
    common::fill(rec.first(kReceivableKeyArea), '0');
    put_credit_key(snap, receivable::kCreditKey.in(rec));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kReceivableRoutine, rec);
    if (c.run.access.not_found())
        common::packed::write(receivable::kReceivable.in(rec), 0);
    else if (!c.run.access.found())
        return false;

    if (!look_up_provision(c))
        return false;
    if (!a.rating_from_active ||
        !same(rating::kMemberCode.in(a.rating.cfield()), loan::kMemberCode.in(snap)))
        rating_step(c);
    if (!cached_read(c, kOfficerRoutine, a.officer.field(),
                     cooperative_and(snap, loan::kOfficerCode.in(snap)).substr(0, kOfficerKeyWidth),
                     a.officer_keys.fields(), called) &&
        !required(c, kOfficerMissing))
        return false;

    const Field prod = a.product.field();
    put_product_key(snap, product::kProductKey.in(prod));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kProductRoutine, prod, a.product_keys.fields());
    if (!required(c, kProductMissing))
        return false;
    c.run.call_routine(c.rt, kRateRoutine, {c.run.ctx().bytes(), prod, c.snapshot()});
    fill_instalments(c);
    return true;
}

}  // namespace

void CreditContext::call_record_routine(std::string_view routine, Field record,
                                        std::span<const Field> key_areas) {
    run.call_routine(rt, routine, run.access.arguments(run.ctx(), record, key_areas));
}

void copy_field(ConstField from, Field to) {
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

void put_credit_key(ConstField snapshot, Field out) {
    copy_field(loan::kMemberCode.in(snapshot), out);
    copy_field(loan::kCreditKeyTail.in(snapshot), out.subspan(loan::kMemberCode.width));
}

void put_product_key(ConstField snapshot, Field out) {
    copy_field(loan::kCooperative.in(snapshot), out);
    copy_field(loan::kProductCode.in(snapshot), out.subspan(loan::kCooperative.width));
}

std::string group_key(ConstField account) {
    std::string key{common::view(account.first(kGroupWidth))};
    key[kGroupZeroAt] = '0';
    return key + std::string{kGroupTail};
}

std::string sub_account_key(ConstField account) {
    std::string key = group_key(account).substr(0, kGroupWidth);
    key += common::view(common::sub(account, kGroupWidth, kSubAccountWidth));
    const std::size_t tail_at = kGroupWidth + kSubAccountWidth;
    if (account.size() >= tail_at + kSubAccountTail.size())
        return key +
               std::string{common::view(common::sub(account, tail_at, kSubAccountTail.size()))};
    return key + std::string{kSubAccountTail};
}

bool add_to_account(CreditContext& c, std::string_view key, common::Decimal value) {
    filehandler::IndexedFile& file = c.run.files.cc01bc_i;
    if (!c.run.track(file.read_key(c.rt, key)).ok())
        return false;
    const Field rec = file.record();
    const auto& f = account_work::kEd01Amount;
    common::packed::write_decimal(
        f.in(rec), common::packed::read_decimal(f.in(ConstField{rec}), f.scale) + value, f.scale);
    c.run.track(file.rewrite(c.rt));
    return true;
}

bool look_up_provision_link(CreditContext& c) {
    CreditAreas& a = c.areas;
    const Field lnk = a.provision_link.field();
    // A credit the routine does not find has no provision link: no classification letter (so the
    // annex gets nothing of it) and no suspended interest, whatever credit came before.
    link::kClassification.in(lnk)[0] = ' ';
    common::packed::write(link::kDoubtfulProvision.in(lnk), 0);
    common::packed::write(link::kSuspendedInterest.in(lnk), 0);
    const Field key{a.provision_credit_key};
    common::fill(key, '0');
    put_credit_key(c.snapshot(), key);
    const auto& rest = a.provision_link_other_keys.fields();
    const std::array<Field, 4> areas{key, rest[0], rest[1], rest[2]};
    c.run.access.set(common::kReadByKeyCode, common::kFirstAlternateKey);
    c.call_record_routine(kProvisionLinkRoutine, lnk, areas);
    return c.run.access.found() || c.run.access.not_found();
}

bool look_up_member(CreditContext& c) {
    CreditAreas& a = c.areas;
    const Field mem = a.member.field();
    copy_field(loan::kMemberCode.in(ConstField{c.snapshot()}), member::kMemberCode.in(mem));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kMemberRoutine, mem, a.member_keys.fields());
    if (!required(c, kMemberMissing))
        return false;
    const Field text{a.name_text};
    common::fill(text, ' ');
    put_at(text, 0, common::view(member::kNamePart1.in(ConstField{mem})));
    put_at(text, kNamePart2At, common::view(member::kNamePart2.in(ConstField{mem})));
    put_at(text, kNamePart3At, common::view(member::kNamePart3.in(ConstField{mem})));
    squeeze(ConstField{text}, kNameWidth, Field{a.name});
    if (common::is_blank(ConstField{Field{a.name}}))
        common::move_text(Field{a.name}, common::view(member::kName.in(ConstField{mem})));
    return true;
}

bool look_up_document(CreditContext& c) {
    CreditAreas& a = c.areas;
    const ConstField mem = a.member.cfield();
    std::string key{common::view(member::kCooperative.in(mem))};
    key += common::view(member::kStatusNumber.in(mem));
    bool called = false;
    if (!cached_read(c, kMemberStatusRoutine, a.member_status.field(),
                     key.substr(0, kStatusKeyWidth), a.member_status_keys.fields(), called) &&
        !required(c, kMemberStatusMissing))
        return false;
    a.document_digit = '0';
    // A member none of whose document types is in the table has no document number here,
    // never the previous member's.
    common::fill(Field{a.document_number}, ' ');
    search_document_type(mem, a.member_status.cfield(), a.document_digit, Field{a.document_number});
    if (a.document_digit == ' ')
        return stop(c, kDocumentTypeMissing);
    return true;
}

bool active_member_block(CreditContext& c) {
    CreditAreas& a = c.areas;
    const ConstField code = loan::kMemberCode.in(ConstField{c.snapshot()});
    if (same(code, member::kMemberCode.in(a.member.cfield())) &&
        same(code, ConstField{Field{a.block_member}}))
        return true;
    if (!look_up_member(c))
        return false;
    build_address(c);
    if (!look_up_document(c) || !look_up_activity(c))
        return false;
    copy_field(code, Field{a.block_member});
    return true;
}

bool credit_step(runtime::Runtime& rt, Fqmzt10aRun& run, CreditAreas& areas) {
    CreditContext c{rt, run, areas};
    if (!look_up_credit_state(c))
        return false;
    reset_ed01(c.run.files.bdc01.record());
    reset_ed02a(c.run.files.bdc02a.record());
    reset_ed02b(c.run.files.bdc02b.record());
    reset_ed04(c.run.files.bdc04.record());
    if (common::view(loan::kCreditStatus.in(ConstField{c.snapshot()})) != kActiveCredit)
        return cancelled_credit(c);
    if (!active_member_block(c) || !active_lookups(c))
        return false;
    build_ed01(c);
    return true;
}

CreditAreas::CreditAreas() {
    provision_credit_key.fill(' ');
    block_member.fill(' ');
    name_text.fill(' ');
    name.fill(' ');
    address_text.fill(' ');
    address.fill(' ');
    document_number.fill(' ');
    location_code.fill(' ');
    computation_code.fill(' ');
}

}  // namespace coopmod::exports::fqmzt10a
