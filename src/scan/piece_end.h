// How a capture, or the dispatcher's hand-over to one, ended.
#pragma once

enum class PieceEnd {
  Done,      ///< the piece is cut; the pass reads on
  Declined,  ///< the line opens no piece of this kind; the next test looks at it
  LogEnded,  ///< the log ended inside the piece; the pass does the end-of-log step
  Failed,    ///< a file could not be written or a line cleaned: the pass's failure says why
};
