#pragma once
// Statuses of the keyed record manager. The programs rely on the first group; every other
// condition has one status of its own below, so no failure reads as another.

#include <cstdint>

namespace coopmod::recman {

enum Status : std::int16_t {
    // Statuses the programs act on.
    kOk = 0,
    kFileNotOpen = 3,      // the position block is not that of an open file
    kKeyNotFound = 4,      // no record with that key value
    kDuplicateKey = 5,     // a unique key already holds that value
    kEndOfFile = 9,        // no record in that direction
    kFileNotFound = 12,    // open of a file that does not exist
    kConflict = 80,        // the record changed or went since this handle read it
    kRecordLocked = 84,    // another handle holds a lock on the record, or the file stays busy
    kFileReplaced = 3006,  // the file behind an open handle was removed or replaced

    // Conditions of our own.
    kInvalidOperation = 1,       // an operation number the record manager does not know
    kIoError = 2,                // the file could not be read or written
    kInvalidKeyNumber = 6,       // a key number the file does not have
    kNoCurrentRecord = 8,        // get next/previous, update or delete without a current record
    kKeyNotModifiable = 10,      // an update changes the value of a key that is not modifiable
    kKeyBufferTooShort = 21,     // the key buffer is shorter than the key
    kDataBufferTooShort = 22,    // the data length or buffer is shorter than the record
    kInvalidCreateSpec = 25,     // a create specification that cannot describe a file
    kNotRecordManagerFile = 30,  // the file is not a record-manager file, or is damaged
    kInvalidFileName = 11,       // the file name is blank or cannot be mapped to the installation
    kFileExists = 59,            // create of a file that exists, with "do not replace" asked
    kInvalidRecordLength = 97,   // an insert or update whose data length differs from the record's
};

}  // namespace coopmod::recman
