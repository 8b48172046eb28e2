local strings = {}

function strings.shout(text)
    return string.upper(text) .. "!"
end

return strings
