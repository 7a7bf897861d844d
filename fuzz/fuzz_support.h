#pragma once
// What every fuzz target shares: one set-up before the first input (the
// program's defaults, a folder of its own for files, the cheapest password
// hash) and the bytes of an input. Each target defines LLVMFuzzerTestOneInput;
// libFuzzer drives it under clang, driver_main.cpp replays files under gcc.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz
{

// Runs once; later calls do nothing.
void setUp();
// A folder that lives as long as the process.
QString folder();
QByteArray bytes(const uint8_t* data, size_t size);
// Writes `bytes` to `path` (the readers under test read files).
void writeFile(const QString& path, const QByteArray& bytes);
// Forgets the Jotlings the stand-in note factory was handed.
void forgetNotes();

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
