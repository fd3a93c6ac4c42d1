-- The links and pictures of the user pages, rewritten for the HTML help that ships with the
-- program (packaging/make_help.cmake): the README becomes index.html, every shipped page X.md
-- becomes X.html in the same folder, pictures stand beside the pages, and a link to a page that
-- is not shipped (the development notes, the benchmarks) keeps its text but is no link: the
-- help must open with no network and no broken link.
-- KF_HELP_PAGES: the shipped pages' file names, separated by blanks.

local shipped = {}
for name in string.gmatch(os.getenv("KF_HELP_PAGES") or "", "%S+") do
  shipped[name] = true
end

local function split(target)
  local path, fragment = target:match("^([^#]*)(#?.*)$")
  return path, fragment
end

local function is_outside(target)
  return target:match("^%a[%w+.-]*:") ~= nil or target:sub(1, 1) == "#"
end

local function basename(path)
  return path:match("([^/]+)$") or path
end

-- The help's own file for a page or picture of the sources, or nil when it is not shipped.
local function help_file(path)
  if path == "README.md" or path == "../README.md" then
    return "index.html"
  end
  local name = basename(path)
  if name:match("%.md$") and shipped[name] and not path:match("bench/") then
    return (name:gsub("%.md$", ".html"))
  end
  if name:match("%.png$") then
    return name
  end
  return nil
end

function Link(link)
  if is_outside(link.target) then
    return nil
  end
  local path, fragment = split(link.target)
  local file = help_file(path)
  if not file then
    return link.content
  end
  link.target = file .. fragment
  return link
end

function Image(image)
  if not is_outside(image.src) then
    image.src = basename(image.src)
  end
  return image
end
