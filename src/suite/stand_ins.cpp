#include "suite/stand_ins.h"

#include "suite/catalog_paths.h"
#include "suite/day_count_routine.h"
#include "suite/file_services.h"
#include "suite/instalment_computations.h"
#include "suite/loan_rate_routine.h"
#include "suite/message_routine.h"
#include "suite/notice_routine.h"
#include "suite/process_start_routine.h"
#include "suite/reports.h"
#include "suite/routine_table.h"
#include "suite/savings_computations.h"
#include "suite/text_cleaning.h"
#include "suite/usage_log.h"

namespace coopmod::suite {

void add_stand_ins(runtime::Runtime& rt) {
    add_record_routines(rt);
    add_reports(rt);
    add_catalog_paths(rt);
    add_file_services(rt);
    add_usage_log(rt);
    add_text_cleaning(rt);
    add_message_routine(rt);
    add_notice_routine(rt);
    add_savings_computations(rt);
    add_loan_rate_routine(rt);
    add_process_start_routine(rt);
    add_day_count_routine(rt);
    add_instalment_computations(rt);
}

}  // namespace coopmod::suite
