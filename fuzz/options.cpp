// The options file reader: an options file holding the input read at
// start-up, then written and read back.
#include "fuzz/fuzz_support.h"

#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modStreamsOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray file = fuzz::bytes(data, size);

    clsprogramoptions direct(*gDefaultProgramOptions);
    modStreams::ParseOptionsText(file, direct);

    *gProgramOptions = *gDefaultProgramOptions;
    fuzz::writeFile(gSetPath, file);
    modFileIO::ReadOptionsFile();
    modFileIO::WriteOptionsFile();
    modFileIO::ReadOptionsFile();
    return 0;
}
