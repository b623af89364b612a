#pragma once
// A helper that checks with QVERIFY or QCOMPARE leaves only itself on a failure: CHECKED(call)
// runs it and then leaves the test function too, naming the call, as a check written in the test
// function would.
#include <QtTest>

#define CHECKED(call)                                                                    \
  do {                                                                                   \
    call;                                                                                \
    if (QTest::currentTestFailed()) {                                                    \
      qInfo("the check above failed in %s, called at %s:%d", #call, __FILE__, __LINE__); \
      return;                                                                            \
    }                                                                                    \
  } while (false)
