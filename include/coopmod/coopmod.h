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

/* Credit base of the report month: writes the credits file ED01, the instalments files ED02-A
 * and ED02-B, the guarantees file ED03, the cancelled credits file ED04, the listings CC01BC and
 * CC01MC and the catalogs CIIU, OFICINAS and SECTORISTAS in the export folder. Arguments: the
 * common area; the period start date, the report date and the date the instalments' due dates
 * are compared with (8 digits YYYYMMDD each); and seven fields that receive the leading
 * characters of the names of ED01, ED02-A, ED02-B, ED03, ED04, CC01BC and CC01MC (34, 35, 35,
 * 34, 34, 35 and 35 characters). Returns the program's return code (-1 when an argument is
 * null). */
int32_t FQMZT10A(char* context_area, char* period_start, char* report_date, char* due_date,
                 char* bdc01_name, char* bdc02a_name, char* bdc02b_name, char* bdc03_name,
                 char* bdc04_name, char* cc01bc_name, char* cc01mc_name);

/* Loan-provision evaluation: writes "Evaluacion_Exigencias_Provisiones_Creditos.txt" in the
 * export folder. The argument is the common area, as for FQMZT12A. */
int32_t FQMZT11A(char* context_area);

/* Savings deposits by member: writes "Detalle_Depositos_por_Socios.txt" in the export folder.
 * The argument is the suite's common area (CONTEXT-AREA, 250,542 bytes). Returns the program's
 * return code (-1 for a null area). */
int32_t FQMZT12A(char* context_area);

/* Member roster with contribution balances: writes "Padron_Socios_con_Aportaciones.txt" in the
 * export folder. The argument is the common area, as for FQMZT12A. */
int32_t FQMZT13A(char* context_area);

/* The table access programs: record access to the fourteen reporting tables. Arguments, in
 * this order: the common area (250,542 bytes), the operation code (5 digits: "00001" close,
 * "00002" insert, "00003" update, "00004" delete, "00005" read by key, "00006" read next,
 * "00009" start not less than), the record, the key area (keyed tables only: the key-1 value
 * for key number "0001"), the return status (7 digits, set by the program), the key number
 * (4 digits) and the open mode (3 digits, sign in the last: "000", "00q", "00r"). Record and
 * key-area lengths, per table (record/key area): FVDRA01 135/110, FVDRA04 135/110, FVDRA06
 * 275/244, FVDRA10 135/46, FQMZA01 204/29, FQMZA02 183/158, FQMZA03 72/42; FVDRA02 91,
 * FVDRA03 42, FVDRA05 96, FVDRA07 103, FVDRA08 43, FVDRA09 1414, FVDRA99 240 (no key area).
 * Each returns the program's return code. */
int32_t FVDRA01(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FVDRA02(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA03(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA04(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FVDRA05(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA06(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FVDRA07(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA08(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA09(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FVDRA10(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FVDRA99(char* context_area, char* operation_code, char* record_area, char* return_status,
                char* key_number, char* open_mode);
int32_t FQMZA01(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FQMZA02(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);
int32_t FQMZA03(char* context_area, char* operation_code, char* record_area, char* key_area,
                char* return_status, char* key_number, char* open_mode);

/* The file-creation routines of the two families: create a reporting table's file with its
 * key layout. Arguments: the common area, the caller's name (8), the table-program name (8,
 * "FVDRA01 " ...), the file name (44), the record length and the page size, and the result
 * (2 characters: "00" created or nothing to do, "09" the create failed). Each returns the
 * routine's return code. */
int32_t FVDRR01(char* context_area, char* caller_name, char* table_name, char* file_name,
                int16_t* record_length, int16_t* page_size, char* result);
int32_t FQMZR01(char* context_area, char* caller_name, char* table_name, char* file_name,
                int16_t* record_length, int16_t* page_size, char* result);

#ifdef __cplusplus
}
#endif

#endif
