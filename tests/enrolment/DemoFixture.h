#pragma once

#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

// A clone of the template on which a test adds the demo branch (aplicaDemo) as a fresh installation builds it today.
class DemoTest : public testsupport::DatabaseTest {
protected:
    // One value of the first row of a statement, as text ("<none>" without a row).
};
