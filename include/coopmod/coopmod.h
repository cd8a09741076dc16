/* coopmod: the reporting module's programs as C entry points.
 *
 * Every argument is passed by reference, as the suite's programs pass it: the callee reads and
 * changes the caller's storage. The entry points run on the installation named by the
 * environment variable COOPMOD_ROOT (default "./coopmod-root"), or by coopmod_set_root. */
#ifndef COOPMOD_COOPMOD_H
#define COOPMOD_COOPMOD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Uses the installation at root for the calls that follow; 0 when done. */
int32_t coopmod_set_root(const char* root);

/* The keyed record manager: operation, status, 128-byte position block, data buffer, data
 * length, key buffer, key number (the open mode for an open), and two words of the common
 * area the record manager is handed. The data buffer holds data_length bytes; for an open or a
 * create the key buffer holds the file name, ended by a NUL byte or trailing blanks; otherwise
 * it holds at least the key's length. Returns the status. */
int32_t _BTRV(int16_t* operation, int16_t* status, char* position_block, char* data_buffer,
              int16_t* data_length, char* key_buffer, int16_t* key_number, char* rm_text,
              int16_t* rm_word);

#ifdef __cplusplus
}
#endif

#endif
