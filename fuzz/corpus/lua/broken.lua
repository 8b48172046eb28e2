local t = {
    missing = "the closing brace"

return t
