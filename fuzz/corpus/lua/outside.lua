-- Lies beside the packaged tree, not in it: no script may reach it.
escaped = true
return "outside"
