/*
 * Adds SETFILEID and file-name handling on top of the base channel. Execute lets the base try
 * first, handles SETFILEID itself by taking a file from the current audio file list, and passes
 * any other token to the reader. SetFileName closes the reader, renames a file-name reader and
 * reopens it.
 */
#include "engine/objects/Channel.h"

#include "common/FunLib.h"
#include "engine/backends/ARFile.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioFileList.h"

namespace zova {

TAEResult TChannel::Execute(const std::string& command, const std::vector<std::string>& args) {
  const TAEResult result = TBaseChannel::Execute(command, args);
  // Any other answer from the base, errors included, is final.
  if (result != AE_CHANNEL_BAD_COMMAND) return result;
  const uint8_t token = LookupCommandToken(command);
  if (token == ctSetFileId) {
    if (args.size() != 1) return AE_BAD_ARG_COUNT;
    long long index = 0;
    if (!ParseInt64(args[0], index)) return AE_BAD_VALUE;
    TAudioFileList* list = TAudioFileList::CurrentList();
    // With a list of 3 files, index 3 or -1 gives AE_NO_FILE, as does having no current list.
    if (list == nullptr || index < 0 || index >= list->Count()) return AE_NO_FILE;
    return SetFile(list->GetShared(static_cast<int>(index)));
  }
  if (!reader_) return AE_NO_READER;
  // The reader receives the token rather than the command text.
  return reader_->Execute(token, args);
}

void TChannel::SetFileName(const std::string& name) {
  if (name == fileName_) return;
  const uint8_t state = GetState();
  if (state != tcInit && state != tcNone) CloseReader();
  // Other reader kinds keep their file; the name is stored and the reader reopened all the same.
  if (auto* fileReader = dynamic_cast<TARFile*>(reader_.get())) fileReader->SetFileName(name);
  fileName_ = name;
  OpenReader();
}

}  // namespace zova
