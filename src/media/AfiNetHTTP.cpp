#include "media/AfiNetHTTP.h"

namespace zova {

const TAfiClass& TAfiNetHTTP::Class() {
  static const TAfiClass cls("TAfiNetHTTP", &TAudioFileNet::Class(),
                             &MakeAudioFileInfo<TAfiNetHTTP>);
  return cls;
}

}  // namespace zova
