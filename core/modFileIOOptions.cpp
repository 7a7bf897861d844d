/*
 * Carries the options between gSetPath and gProgramOptions, with modTextFile handling bytes and
 * modStreams text. Both ways return false without touching the file's content while
 * gProgramOptions is null.
 */
#include "core/modFileIOOptions.h"

#include "core/modGlobals.h"
#include "core/modStreamsOptions.h"
#include "core/modTextFile.h"

namespace modFileIO
{

VBBool ReadOptionsFile()
{
    QByteArray bytes;
    if (!modTextFile::readBytes(gSetPath, bytes, true))
        return vbFalse;
    // Tested before parsing, so a leading null byte changes no option.
    if (bytes.isEmpty() || bytes[0] == '\0' || !gProgramOptions)
        return vbFalse;
    modStreams::ParseOptionsText(bytes, *gProgramOptions);
    return vbTrue;
}

VBBool WriteOptionsFile(QString* reason)
{
    if (!gProgramOptions)
        return vbFalse;
    const QByteArray bytes = modTextFile::encode(modStreams::BuildOptionsText(*gProgramOptions));
    return toVB(modTextFile::writeBytes(gSetPath, bytes, reason));
}

} // namespace modFileIO
