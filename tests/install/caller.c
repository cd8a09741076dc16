/* A program of the suite, built against an installed libcoopmod only: it writes two records of
 * the table of FVDRA01 on a fresh installation, reads them back by both keys, then reads the
 * table's file directly through _BTRV. Usage: caller INSTALLATION_ROOT. Exit status 0 when every
 * answer is the expected one. */

#include <coopmod/coopmod.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The common area and the fields of it that the suite's menu fills before calling. */
enum { kContextSize = 250542 };
enum {
    kCooperativeAt = 24,
    kPathModeAt = 122,
    kUserCodeAt = 165,
    kLogIdentAt = 181,
    kDriveAt = 1338,
    kRunningProgramAt = 1898,
    kLogHeadAt = 250459,
};

/* FVDRA01's record: cooperative, number, a 100-character name, then data; its key 1 is the
 * cooperative, the name and the number. */
enum { kRecordLength = 135, kKeyAreaLength = 110, kNameAt = 10, kNameLength = 100 };

/* Record manager operations and statuses used below. */
enum { kOpen = 0, kClose = 1, kGetNext = 6, kGetFirst = 12 };
enum { kDone = 0, kEndOfFile = 9 };

static const char kTableFile[] = "C:\\kelu\\datos\\FVDRA01.DAT";

static int failures = 0;

static void expect(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "caller: %s\n", what);
        ++failures;
    }
}

static void put(char* area, int at, const char* text) {
    memcpy(area + at, text, strlen(text));
}

static void make_record(char* record, const char* number, const char* name, const char* data) {
    memset(record, ' ', kRecordLength);
    put(record, 0, "0001");
    put(record, 4, number);
    put(record, kNameAt, name);
    put(record, kNameAt + kNameLength, data);
}

/* One call of FVDRA01; returns 1 when it returned 0 and, unless expected_status is NULL (a
 * close, which answers no status), put the expected status. */
static int fvdra01(char* ctx, const char* operation, char* record, char* key_area,
                   const char* key_number, const char* open_mode, const char* expected_status) {
    char op[6], status[8] = "       ", key[5], mode[4];
    memcpy(op, operation, sizeof op);
    memcpy(key, key_number, sizeof key);
    memcpy(mode, open_mode, sizeof mode);
    const int32_t rc = FVDRA01(ctx, op, record, key_area, status, key, mode);
    if (rc != 0 || (expected_status != NULL && memcmp(status, expected_status, 7) != 0)) {
        fprintf(stderr, "caller: FVDRA01 %s key %s: return code %d, status %.7s, expected %s\n",
                operation, key_number, (int)rc, status,
                expected_status != NULL ? expected_status : "none");
        return 0;
    }
    return 1;
}

/* One call of _BTRV with a NUL-padded 255-byte key buffer; returns the status. */
static int16_t btrv(int16_t operation, char* block, char* data, int16_t length, const char* key) {
    char key_buffer[255] = {0};
    char rm_text[15] = {0};
    int16_t rm_word = 0, status = -1, key_number = 0;
    strncpy(key_buffer, key, sizeof key_buffer - 1);
    _BTRV(&operation, &status, block, data, &length, key_buffer, &key_number, rm_text, &rm_word);
    return status;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: caller INSTALLATION_ROOT\n");
        return 2;
    }
    if (coopmod_set_root(argv[1]) != 0) {
        fprintf(stderr, "caller: %s is not usable as an installation\n", argv[1]);
        return 1;
    }
    char* ctx = malloc(kContextSize);
    if (ctx == NULL)
        return 1;
    memset(ctx, ' ', kContextSize);
    put(ctx, kCooperativeAt, "0001");
    put(ctx, kPathModeAt, "1");
    put(ctx, kUserCodeAt, "INSTALL");
    put(ctx, kLogIdentAt, "CALLER01");
    put(ctx, kDriveAt, "C");
    put(ctx, kRunningProgramAt, "INSTALLED CALLER");
    put(ctx, kLogHeadAt, "CALLER-00000000001");

    char ana[kRecordLength], beto[kRecordLength], record[kRecordLength];
    char key_area[kKeyAreaLength];
    memset(key_area, ' ', sizeof key_area);
    make_record(ana, "000002", "ANA", "first");
    make_record(beto, "000001", "BETO", "second");

    /* Open mode "000" on the fresh installation creates the table's file first. */
    memcpy(record, ana, kRecordLength);
    expect(fvdra01(ctx, "00002", record, key_area, "0000", "000", "0000000"), "insert ANA");
    memcpy(record, beto, kRecordLength);
    expect(fvdra01(ctx, "00002", record, key_area, "0000", "00r", "0000000"), "insert BETO");
    memcpy(record, ana, kRecordLength);
    expect(fvdra01(ctx, "00002", record, key_area, "0000", "00r", "0000005"),
           "a second ANA is a duplicate key");

    make_record(record, "000001", "", "");
    expect(fvdra01(ctx, "00005", record, key_area, "0000", "00r", "0000000") &&
               memcmp(record, beto, kRecordLength) == 0,
           "BETO read by key 0");
    memcpy(key_area, ana, 4);
    memcpy(key_area + 4, ana + kNameAt, kNameLength);
    memcpy(key_area + 4 + kNameLength, ana + 4, 6);
    expect(fvdra01(ctx, "00005", record, key_area, "0001", "00r", "0000000") &&
               memcmp(record, ana, kRecordLength) == 0,
           "ANA read by key 1");
    expect(fvdra01(ctx, "00001", record, key_area, "0000", "00r", NULL), "close");

    /* The table's file, read directly in key-0 order: BETO (000001), then ANA (000002). */
    char block[128], none[1] = {' '};
    memset(block, ' ', sizeof block);
    expect(btrv(kOpen, block, none, 0, kTableFile) == kDone, "_BTRV open");
    expect(btrv(kGetFirst, block, record, kRecordLength, "") == kDone &&
               memcmp(record, beto, kRecordLength) == 0,
           "_BTRV get first is BETO");
    expect(btrv(kGetNext, block, record, kRecordLength, "") == kDone &&
               memcmp(record, ana, kRecordLength) == 0,
           "_BTRV get next is ANA");
    expect(btrv(kGetNext, block, record, kRecordLength, "") == kEndOfFile,
           "_BTRV get next ends the file");
    expect(btrv(kClose, block, none, 0, "") == kDone, "_BTRV close");

    free(ctx);
    if (failures == 0)
        printf("caller: FVDRA01 and _BTRV answered as expected\n");
    return failures == 0 ? 0 : 1;
}
